// The Windows window in the user's UI language, run once as on a Japanese Windows and once
// with an English UI language (CTest names which): the captions and menus are in that
// language, and each caption fits its control in the control's own font.
#include "ScriptedDialogs.h"
#include "Translate.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int TextWidth(HWND control, const char* text) {
    SIZE size = {};
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size.cx;
}

std::string MenuTitle(HWND window, UINT place) {
    char text[256] = {};
    GetMenuStringA(GetMenu(window), place, text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST(Win32Language, CaptionsFollowTheUiLanguageAndFit) {
    const char* expected = std::getenv("VELBRASK_EXPECTED_LANGUAGE");
    const bool english = expected && std::strcmp(expected, "en") == 0;
    UseLanguage(UserLanguage());
    ASSERT_EQ(CurrentLanguage(), english ? UiLanguage::English : UiLanguage::Japanese)
        << "UI language " << GetUserDefaultUILanguage();

    ScriptedDialogs dialogs;
    TForm1 form({"velbrask.exe"}, dialogs);
    form.FormCreate();
    form.Show();
    Pump(form);

    struct Case {
        const char* name;
        const char* japanese;
        const char* english;
    };
    for (const Case& c : {Case{"GroupBox2", "[基本設定]", "[Program]"},
                          Case{"Label9", "カレントフォルダ", "Working folder"},
                          Case{"CheckBox1", "フルパス", "Full path"},
                          Case{"Button7", "実行", "Execute"}, Case{"Button10", "終了", "Exit"}}) {
        EXPECT_EQ(TextOf(form.Control(c.name)), english ? c.english : c.japanese) << c.name;
    }
    // ヘルプ comes last.
    EXPECT_EQ(
        MenuTitle(form.Handle(), static_cast<UINT>(GetMenuItemCount(GetMenu(form.Handle())) - 1)),
        english ? "&Help" : "ヘルプ(&H)");

    // Each caption within its control: the text in the control's font, with the check
    // box's mark and a button's or group box's edges beside it.
    const int edge = GetSystemMetrics(SM_CXEDGE);
    for (const ControlDescription& description : MainWindowControls()) {
        if (!description.Text || !*description.Text)
            continue;
        const HWND control = form.Control(description.Name);
        int parts = 0;
        switch (description.Kind) {
        case ControlKind::Label:
            break;
        case ControlKind::CheckBox:
            parts = GetSystemMetrics(SM_CXMENUCHECK) + 3 * edge;
            break;
        case ControlKind::Button:
            parts = 2 * edge;
            break;
        case ControlKind::GroupBox:
        case ControlKind::RadioGroup:
            parts = 8 * edge;
            break;
        default:
            continue;
        }
        RECT rect = {};
        GetWindowRect(control, &rect);
        EXPECT_LE(TextWidth(control, description.Text) + parts, rect.right - rect.left)
            << description.Name << " cuts \"" << description.Text << "\"";
    }
}

} // namespace
