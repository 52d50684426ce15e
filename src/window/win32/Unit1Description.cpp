// The main window's control table.
#include "Unit1Description.h"

const char* const kWindowFontFace = "ＭＳ Ｐゴシック";

// Returns one table built on the first call and kept for the program's life. Each entry naming a
// Group must come after that group box: PlaceControls records each rect by name as it goes and
// adds the group's offset, so an entry placed before its group would get an all-zero offset and
// land relative to the window's corner.
const std::vector<ControlDescription>& MainWindowControls() {
    using K = ControlKind;
    // The heights are negative, as FontStyle notes. PlaceControls also reads a radio group's
    // height to start its items below the title.
    constexpr FontStyle Group = {-15, true}; // group boxes, and the fields they hold
    constexpr FontStyle Label = {-12, true};
    // Worked for the radio groups, which use this style: 41 pixels high at 96 dpi, items start at
    // 11 + 1 = 12 below the top and share 41 - 3 - 12 = 26 pixels, one 13-pixel row each.
    constexpr FontStyle Small = {-11, true};
    constexpr FontStyle Check = {-13, true};
    constexpr FontStyle Command = {-15, true};
    // Entries with {} as their last field have both Items null; only the two RadioGroup entries
    // fill them. Layout and SelectItem assume exactly two items per radio group.
    static const std::vector<ControlDescription> controls = {
        {"GroupBox2", K::GroupBox, nullptr, 8, 0, 682, 121, "[基本設定]", Group, {}},
        {"Label1", K::Label, "GroupBox2", 16, 24, 71, 12, "実行ファイル", Label, {}},
        {"Label2", K::Label, "GroupBox2", 16, 56, 57, 12, "パラメータ", Label, {}},
        {"Label8", K::Label, "GroupBox2", 16, 88, 102, 12, "パラメータファイル", Label, {}},
        {"Edit1", K::Edit, "GroupBox2", 120, 24, 433, 23, "", Group, {}},
        {"Edit2", K::Edit, "GroupBox2", 120, 56, 433, 23, "", Group, {}},
        {"Edit3", K::Edit, "GroupBox2", 120, 88, 433, 23, "", Group, {}},
        {"Button1", K::Button, "GroupBox2", 552, 24, 25, 25, "...", Label, {}},
        {"Button3", K::Button, "GroupBox2", 552, 88, 25, 25, "...", Label, {}},
        {"CheckBox1", K::CheckBox, "GroupBox2", 584, 24, 81, 25, "フルパス", Check, {}},
        {"CheckBox3", K::CheckBox, "GroupBox2", 584, 88, 81, 25, "フルパス", Check, {}},

        {"GroupBox3", K::GroupBox, nullptr, 8, 128, 682, 89, "[入出力]", Group, {}},
        {"Label3", K::Label, "GroupBox3", 16, 24, 71, 12, "入力ファイル", Label, {}},
        {"Label4", K::Label, "GroupBox3", 16, 61, 71, 12, "出力ファイル", Label, {}},
        {"Edit4", K::Edit, "GroupBox3", 120, 24, 433, 23, "", Group, {}},
        {"Edit5", K::Edit, "GroupBox3", 120, 57, 433, 23, "", Group, {}},
        {"Button4", K::Button, "GroupBox3", 552, 24, 25, 25, "...", Label, {}},
        {"Button5", K::Button, "GroupBox3", 552, 56, 25, 25, "...", Label, {}},
        {"CheckBox4", K::CheckBox, "GroupBox3", 584, 24, 81, 25, "フルパス", Check, {}},
        {"CheckBox5", K::CheckBox, "GroupBox3", 584, 56, 81, 25, "フルパス", Check, {}},

        {"GroupBox4", K::GroupBox, nullptr, 8, 224, 682, 57, "[フォルダ]", Group, {}},
        {"Label9", K::Label, "GroupBox4", 16, 29, 89, 12, "カレントフォルダ", Label, {}},
        {"Edit6", K::Edit, "GroupBox4", 120, 25, 433, 23, "", Group, {}},
        {"Button6", K::Button, "GroupBox4", 552, 24, 25, 25, "...", Label, {}},

        {"GroupBox1", K::GroupBox, nullptr, 8, 288, 682, 233, "[標準入出力]", Group, {}},
        {"Label5", K::Label, "GroupBox1", 16, 24, 56, 13, "標準入力", Check, {}},
        {"Label6", K::Label, "GroupBox1", 16, 109, 56, 13, "標準出力", Check, {}},
        {"Label7", K::Label, "GroupBox1", 16, 181, 93, 13, "標準エラー出力", Check, {}},
        {"Memo1", K::Memo, "GroupBox1", 120, 24, 545, 65, "", Group, {}},
        {"Memo2", K::Memo, "GroupBox1", 120, 96, 545, 65, "", Group, {}},
        {"Memo3", K::Memo, "GroupBox1", 120, 168, 545, 57, "\r\n", Group, {}},

        {"Button9", K::Button, nullptr, 695, 80, 81, 41, "パラメータ編集", Small, {}},
        {"RadioGroup2",
         K::RadioGroup,
         nullptr,
         696,
         128,
         81,
         41,
         "[入力区切]",
         Small,
         {"空白", "+　"}},
        {"RadioGroup1",
         K::RadioGroup,
         nullptr,
         696,
         176,
         81,
         41,
         "[出力方法]",
         Small,
         {" 通常", " >"}},
        {"Button2", K::Button, nullptr, 696, 304, 81, 41, "読込", Command, {}},
        {"Button8", K::Button, nullptr, 695, 360, 81, 41, "保存", Command, {}},
        {"Button7", K::Button, nullptr, 696, 416, 81, 41, "実行", Command, {}},
        {"Button11", K::Button, nullptr, 696, 240, 81, 41, "停止", Command, {}},
        {"Button10", K::Button, nullptr, 695, 480, 81, 41, "終了", Command, {}},
    };
    // The table is a function-local static, so the reference stays valid after the call returns.
    return controls;
}
