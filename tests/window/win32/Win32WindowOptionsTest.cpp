// The view options and "カラー出力" in the Win32 window under Wine: the 表示 menu before
// ヘルプ with its check item, off by default on Windows, switched and stored in
// %LOCALAPPDATA%\Velbrask\view.ini; CheckBox9 shows a loaded Color=1, gives the program
// FORCE_COLOR=1 and is saved.
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Gets the text of the item at `place` by position. Text longer than the 127-character buffer
// comes back cut short.
std::string MenuText(HMENU menu, UINT place) {
    char text[128] = {};
    GetMenuStringA(menu, place, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Each test gets its own LOCALAPPDATA, so view.ini starts absent and Windows' defaults apply.
class Win32WindowOptionsTest : public ::testing::Test {
  protected:
    Win32WindowOptionsTest() { RestoreEnvironment("LOCALAPPDATA", folder_.Path().c_str()); }
    // The program name is put first, so a job path passed here acts as the first command-line
    // argument and is loaded at start.
    std::unique_ptr<TForm1> Open(std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.begin(), "velbrask.exe");
        auto form = std::make_unique<TForm1>(std::move(arguments), dialogs_);
        form->FormCreate();
        form->Show();
        Pump(*form);
        return form;
    }
    // Looks only at the first item of the menu it is given, which is the 表示 menu's check item.
    static bool Checked(HMENU view) {
        return (GetMenuState(view, 0, MF_BYPOSITION) & MF_CHECKED) != 0;
    }
    // The exact bytes of a job file, with CR LF line ends and the given Color. The color test
    // compares the saved file with Settings("0") byte for byte, so the key order, sections and
    // line ends must match what saving writes. Its parameter "env=FORCE_COLOR" is why the output
    // is expected to contain FORCE_COLOR=1 after the run.
    std::string Settings(const char* color) const {
        return "[Setting]\r\nExeFile=" + std::string(HELPER_WRITE_STREAMS) +
               "\r\nPara=env=FORCE_COLOR\r\nParaFile=\r\nInputFile=\r\nOutputFile=\r\nFolder=" +
               folder_.Path() +
               "\r\n[Flag]\r\nOutMode=0\r\nInMode=0\r\nExeFile=0\r\nParaFile=0\r\n" +
               "InputFile=0\r\nOutputFile=0\r\n[Velbrask]\r\nColor=" + color + "\r\n";
    }

    TemporaryFolder folder_;
    EnvironmentKeeper stateKeeper_{"LOCALAPPDATA"};
    ScriptedDialogs dialogs_;
};

TEST_F(Win32WindowOptionsTest, TheViewMenuSwitchesAndStoresOverwriteLines) {
    auto form = Open();
    HMENU bar = GetMenu(form->Handle());
    // Four menus in this order: 表示 comes after ファイル and before 実行 and ヘルプ.
    ASSERT_EQ(GetMenuItemCount(bar), 4);
    EXPECT_EQ(MenuText(bar, 0), "ファイル(&F)");
    EXPECT_EQ(MenuText(bar, 1), "表示(&V)");
    EXPECT_EQ(MenuText(bar, 2), "実行(&R)");
    EXPECT_EQ(MenuText(bar, 3), "ヘルプ(&H)");
    HMENU view = MenuNamed(form->Handle(), "N2");
    EXPECT_EQ(MenuText(view, 0), "行を上書き表示");
    EXPECT_FALSE(Checked(view)); // Windows' default, nothing stored yet
    EXPECT_FALSE(form->Logic().OverwriteLines());

    SendMessageA(form->Handle(), WM_COMMAND, GetMenuItemID(view, 0), 0);
    EXPECT_TRUE(Checked(view));
    EXPECT_TRUE(form->Logic().OverwriteLines());
    const std::string file = folder_ / "Velbrask" + "\\view.ini";
    // The whole file is compared, so NotifyRunEnd=1, written beside the switched option, must be
    // there too.
    EXPECT_EQ(ReadWholeFile(file), "[View]\r\nOverwriteLines=1\r\nNotifyRunEnd=1\r\n");
    form.reset();

    // The next window starts as the user left the option.
    form = Open();
    view = MenuNamed(form->Handle(), "N2");
    EXPECT_TRUE(Checked(view));
    EXPECT_TRUE(form->Logic().OverwriteLines());
    EXPECT_TRUE(dialogs_.Messages.empty());
}

TEST_F(Win32WindowOptionsTest, TheColorCheckBoxIsLoadedSavedAndGivenToTheProgram) {
    const std::string path = folder_ / "job.ini";
    WriteWholeFile(path, Settings("1"));
    auto form = Open({path});
    HWND color = form->Control("CheckBox9");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(SendMessageA(color, BM_GETCHECK, 0, 0), BST_CHECKED);
    char caption[64] = {};
    GetWindowTextA(color, caption, sizeof caption);
    EXPECT_STREQ(caption, "カラー出力");
    // Its caption is whole beside the check mark, clear of every control on the window.
    HDC screen = GetDC(color);
    HGDIOBJ old =
        SelectObject(screen, reinterpret_cast<HFONT>(SendMessageA(color, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32A(screen, caption, static_cast<int>(std::strlen(caption)), &extent);
    SelectObject(screen, old);
    ReleaseDC(color, screen);
    RECT box{};
    GetWindowRect(color, &box);
    EXPECT_LE(extent.cx + GetSystemMetrics(SM_CXMENUCHECK) + 4, box.right - box.left);
    // Radio items (those with a Group) and the check box itself are skipped. Both rectangles are
    // in screen coordinates, so any overlap counts as a failure.
    for (const ControlDescription& other : MainWindowControls()) {
        if (other.Group != nullptr || std::string(other.Name) == "CheckBox9")
            continue;
        RECT place{}, common{};
        GetWindowRect(form->Control(other.Name), &place);
        EXPECT_FALSE(IntersectRect(&common, &place, &box)) << other.Name;
    }

    SendMessageA(form->Control("Button7"), BM_CLICK, 0, 0);
    EXPECT_NE(TextOf(form->Control("Memo2")).find("FORCE_COLOR=1"), std::string::npos);

    // BM_CLICK clears the check. 保存 then writes to the path the scripted dialog answers with.
    SendMessageA(color, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(color, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    dialogs_.FileAnswer = {path};
    SendMessageA(form->Control("Button8"), BM_CLICK, 0, 0);
    EXPECT_EQ(ReadWholeFile(path), Settings("0"));
    EXPECT_TRUE(dialogs_.Errors.empty());
}

} // namespace
