// The ファイル menu in the Win32 window under Wine: first on the menu bar, its commands do
// what 読込, 保存 and 終了 do, and its recent files come from the user's list in
// %LOCALAPPDATA%\Velbrask when the menu opens: numbered, an "&" doubled, a missing file
// greyed; chosen, one loads and one gone since is named in a message and taken off.
#include "RecentFiles.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Names = std::vector<std::string>;

std::string MenuText(HMENU menu, int place) {
    char text[1024] = {};
    GetMenuStringA(menu, static_cast<UINT>(place), text, sizeof text, MF_BYPOSITION);
    return text;
}

bool Greyed(HMENU menu, int place) {
    return (GetMenuState(menu, static_cast<UINT>(place), MF_BYPOSITION) & MF_GRAYED) != 0;
}

class Win32WindowFilesTest : public ShownWindowTest {
  protected:
    void SetUp() override {
        RestoreEnvironment("LOCALAPPDATA", folder_.Path().c_str());
        ShownWindowTest::SetUp();
    }
    std::string Job(const std::string& name, const std::string& program) {
        const std::string path = folder_ / name;
        WriteWholeFile(path, "[Setting]\r\nExeFile=" + program + "\r\n");
        return path;
    }
    HMENU FileMenu() { return MenuNamed(form_->Handle(), "N5"); }
    // The ファイル menu opens as the system opens it, then its recent-files submenu.
    HMENU OpenRecentMenu() {
        SendMessageA(form_->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(FileMenu()), 0);
        return GetSubMenu(FileMenu(), 2);
    }
    void Choose(HMENU menu, int place) {
        SendMessageA(form_->Handle(), WM_COMMAND, GetMenuItemID(menu, place), 0);
        Pump(*form_);
    }

    EnvironmentKeeper stateKeeper_{"LOCALAPPDATA"};
    TemporaryFolder folder_;
};

TEST_F(Win32WindowFilesTest, TheFileMenuComesFirstAndDoesWhatTheButtonsDo) {
    EXPECT_EQ(MenuText(GetMenu(form_->Handle()), 0), "ファイル(&F)");
    HMENU file = FileMenu();
    ASSERT_EQ(GetMenuItemCount(file), 5);
    const Names texts = {"開く...", "保存...", "最近使ったファイル", "", "終了(&X)"};
    for (int place = 0; place < 5; ++place)
        EXPECT_EQ(MenuText(file, place), texts[static_cast<std::size_t>(place)]);
    EXPECT_NE(GetSubMenu(file, 2), nullptr);
    EXPECT_TRUE((GetMenuState(file, 3, MF_BYPOSITION) & MF_SEPARATOR) != 0);

    const std::string job = Job("job.ini", "loaded.exe");
    dialogs_.FileAnswer = {job};
    Choose(file, 0);
    EXPECT_EQ(TextOf(Control("Edit1")), "loaded.exe");
    EXPECT_EQ(TextOf(form_->Handle()), "Velbrask - " + job);
    const std::string saved = folder_ / "saved.ini";
    dialogs_.FileAnswer = {saved};
    Choose(file, 1);
    EXPECT_NE(ReadWholeFile(saved).find("ExeFile=loaded.exe"), std::string::npos);
    EXPECT_EQ(ReadRecentFiles(folder_ / "Velbrask" + "\\recent.ini"), (Names{saved, job}));

    // 終了 asks as the button does.
    dialogs_.ExitAnswer = false;
    Choose(file, 4);
    EXPECT_EQ(dialogs_.ExitQuestions, 1);
    EXPECT_TRUE(IsWindow(form_->Handle()));
    EXPECT_TRUE(dialogs_.Messages.empty());
    EXPECT_TRUE(dialogs_.Errors.empty());
}

TEST_F(Win32WindowFilesTest, ARecentFileIsChosenFromTheSubmenu) {
    // CP932: "ソ" ends in 0x5C; an "&" shows as itself.
    const std::string kept = Job("\x83\x5C&.ini", "kept.exe");
    const std::string gone = Job("gone.ini", "gone.exe");
    const std::string never = folder_ / "never.ini";
    // Another window's files: the list is read when the menu opens.
    Names list;
    for (const std::string& name : {never, kept, gone})
        ASSERT_TRUE(AddRecentFile(RecentFilesPath(), name, list));
    HMENU recent = OpenRecentMenu();
    ASSERT_EQ(GetMenuItemCount(recent), 3);
    EXPECT_EQ(MenuText(recent, 0), "&1 " + gone);
    EXPECT_EQ(MenuText(recent, 1), "&2 " + folder_ / "\x83\x5C&&.ini");
    EXPECT_EQ(MenuText(recent, 2), "&3 " + never);
    EXPECT_FALSE(Greyed(recent, 0));
    EXPECT_FALSE(Greyed(recent, 1));
    EXPECT_TRUE(Greyed(recent, 2));

    // Gone after the menu was built: chosen anyway, it is named and taken off.
    ASSERT_TRUE(DeleteFileA(gone.c_str()));
    Choose(recent, 0);
    EXPECT_EQ(dialogs_.Messages, Names{"ファイル " + gone + " がありません"});
    EXPECT_EQ(TextOf(Control("Edit1")), "");
    EXPECT_EQ(ReadRecentFiles(RecentFilesPath()), (Names{kept, never}));

    recent = OpenRecentMenu();
    ASSERT_EQ(GetMenuItemCount(recent), 2);
    Choose(recent, 0);
    EXPECT_EQ(TextOf(Control("Edit1")), "kept.exe");
    EXPECT_EQ(TextOf(form_->Handle()), "Velbrask - " + kept);
    EXPECT_EQ(dialogs_.Messages.size(), 1u);
    EXPECT_TRUE(dialogs_.Errors.empty());
}

} // namespace
