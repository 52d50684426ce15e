// The find bar's controls: a pattern field, previous and next, the three options, the
// count and a close button, in one row for a box of the described width.
#include "Translate.h"
#include "WindowDescription.h"

const FindBarDescription& FindBar() {
    using K = ControlKind;
    constexpr FontStyle Field = {-12, false};
    constexpr FontStyle Small = {-11, true};
    const auto row = [](const char* name, ControlKind kind, int left, int top, int width,
                        int height, const char* text, FontStyle font, const char* tip) {
        return ControlDescription{name, kind, "Panel1", left, top, width, height,
                                  text, font, {},       {},   tip, true};
    };
    static const FindBarDescription bar = {
        "Panel1",
        24,
        545,
        "Label10",
        {
            row("Edit7", K::Edit, 2, 1, 100, 22, "", Field, VT_("検索する文字列")),
            row("Button12", K::Button, 104, 1, 20, 22, "▲", Small, VT_("前を検索 (Shift+F3)")),
            row("Button13", K::Button, 126, 1, 20, 22, "▼", Small, VT_("次を検索 (F3)")),
            row("CheckBox6", K::CheckBox, 150, 1, 126, 22, VT_("大文字と小文字を区別"), Small,
                nullptr),
            row("CheckBox7", K::CheckBox, 278, 1, 60, 22, VT_("正規表現"), Small, nullptr),
            row("CheckBox8", K::CheckBox, 340, 1, 115, 22, VT_("一致する行だけ表示"), Small,
                VT_("一致する行だけを行番号付きで表示します（表示中は編集できません）")),
            row("Label10", K::Label, 457, 5, 64, 14, "", Small, nullptr),
            row("Button14", K::Button, 523, 1, 20, 22, "×", Small, VT_("閉じる (Esc)")),
        },
    };
    return bar;
}
