// The history of runs in the Win32 window under Wine: the 実行 menu's check item
// "実行履歴を記録する", on by default; a real run through 実行 recorded in
// %LOCALAPPDATA%\Velbrask\history with its output as received; switched off (and stored in
// history.ini), a run records nothing.
#include "RunHistory.h"
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets its own temporary folder as LOCALAPPDATA, so the history and history.ini land
// there. The constructor body runs only after every member is built, so stateKeeper_ already
// exists when the variable is changed.
class Win32WindowHistoryTest : public ::testing::Test {
  protected:
    Win32WindowHistoryTest() { RestoreEnvironment("LOCALAPPDATA", folder_.Path().c_str()); }
    // Builds a window whose only argument is the program name, runs FormCreate, shows it and pumps
    // messages, so the menu and controls are ready when the caller gets ownership.
    std::unique_ptr<TForm1> Open() {
        auto form = std::make_unique<TForm1>(std::vector<std::string>{"velbrask.exe"}, dialogs_);
        form->FormCreate();
        form->Show();
        Pump(*form);
        return form;
    }
    static HMENU RunMenu(TForm1& form) { return MenuNamed(form.Handle(), "N6"); }
    // The item's position comes from the menu description by name, so the tests keep working if
    // items are added to N6.
    static int RecordPlace() { return MenuItemPlace("N6", "RecordHistory1"); }
    static bool Checked(HMENU menu) {
        return (GetMenuState(menu, static_cast<UINT>(RecordPlace()), MF_BYPOSITION) & MF_CHECKED) !=
               0;
    }
    std::vector<HistoryEntry> Entries() const { return ListHistory(folder_ / "Velbrask").Entries; }
    // The fields are filled and 実行 is pressed with BM_CLICK. Callers read the history right after
    // this returns, so they expect the run to be recorded by then.
    void Execute(TForm1& form, const std::string& parameters) {
        SetWindowTextA(form.Control("Edit1"), HELPER_WRITE_STREAMS);
        SetWindowTextA(form.Control("Edit2"), parameters.c_str());
        SetWindowTextA(form.Control("Edit6"), folder_.Path().c_str());
        SendMessageA(form.Control("Button7"), BM_CLICK, 0, 0);
    }

    TemporaryFolder folder_;
    EnvironmentKeeper stateKeeper_{"LOCALAPPDATA"};
    ScriptedDialogs dialogs_;
};

TEST_F(Win32WindowHistoryTest, RunsAreRecordedUntilTheSwitchIsOff) {
    auto form = Open();
    char text[128] = {};
    GetMenuStringA(RunMenu(*form), static_cast<UINT>(RecordPlace()), text, sizeof text,
                   MF_BYPOSITION);
    EXPECT_STREQ(text, "実行履歴を記録する");
    EXPECT_TRUE(Checked(RunMenu(*form)));

    // The expectations below show both streams stored exactly as received, the CR LF kept.
    Execute(*form, "outhex=6f6b0d0a errhex=21");
    std::vector<HistoryEntry> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(ReadWholeFile(entries[0].OutputFile()), "ok\r\n");
    EXPECT_EQ(ReadWholeFile(entries[0].ErrorFile()), "!");
    EXPECT_EQ(entries[0].Facts.Ending, RunEnding::Exited);

    // A WM_COMMAND with the item's ID switches it as a click would.
    SendMessageA(form->Handle(), WM_COMMAND, GetMenuItemID(RunMenu(*form), RecordPlace()), 0);
    EXPECT_FALSE(Checked(RunMenu(*form)));
    Execute(*form, "outhex=6f6b");
    EXPECT_EQ(Entries().size(), 1u);
    // The window is destroyed before the next one opens, so the switch that window shows is the
    // one read back from history.ini in the same folder.
    form.reset();
    form = Open();
    EXPECT_FALSE(Checked(RunMenu(*form)));
    EXPECT_TRUE(dialogs_.Errors.empty());
}

} // namespace
