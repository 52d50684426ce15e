// The window "実行履歴" under Wine, over a state folder of its own (LOCALAPPDATA) filled by
// the history's recorder: Ctrl+H in the main window opens it with the runs listed newest
// first in its owner-data list, Delete in the list asks first and removes the chosen run
// only when the question is answered with OK, and Esc hides the window.
#include "WindowTestSupport.h"

#include "HistoryWindow.h"
#include "RunHistory.h"
#include "UserStateFolder.h"

#include <commctrl.h>

#include <filesystem>

namespace {

class HistoryWindowTest : public ShownWindowTest {
  protected:
    HistoryEntry Record(const std::string& commandLine, int exitCode) {
        RunRecorder::Start start;
        start.CommandLine = commandLine;
        start.Folder = folder_.Path();
        RunRecorder recorder(UserStateFolder(), start);
        RunRecorder::End end;
        end.ExitCode = exitCode;
        recorder.Finish(end);
        return recorder.Entry();
    }
    static int RowCount(HistoryWindow& history) {
        return static_cast<int>(SendMessageA(history.Control("RunList"), LVM_GETITEMCOUNT, 0, 0));
    }
    static std::string Cell(HistoryWindow& history, int row, int column) {
        char text[256] = {};
        LVITEMA item = {};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(history.Control("RunList"), LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        return text;
    }
    static void Choose(HistoryWindow& history, int row) {
        HWND list = history.Control("RunList");
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
    }

    TemporaryFolder folder_;
    EnvironmentKeeper stateKeeper_{"LOCALAPPDATA"};
    bool stateSet_ = [this] {
        RestoreEnvironment("LOCALAPPDATA", folder_.Path().c_str());
        return true;
    }();
};

TEST_F(HistoryWindowTest, CtrlHListsTheRunsAndDeleteRemovesAChosenOneAfterTheQuestion) {
    const HistoryEntry first = Record("first.exe a", 0);
    const HistoryEntry second = Record("\"C:\\my tools\\second.exe\" b c", 2);
    PressKeyWith(*form_, Control("Edit1"), 'H', Held::Control);
    HistoryWindow* history = form_->History();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(PumpUntil(*form_, [&] { return IsWindowVisible(history->Handle()) != 0; }));
    ASSERT_EQ(RowCount(*history), 2);
    EXPECT_EQ(Cell(*history, 0, 1), "C:\\my tools\\second.exe");
    EXPECT_EQ(Cell(*history, 0, 2), "b c");
    EXPECT_EQ(Cell(*history, 0, 3), "終了コード 2");
    EXPECT_EQ(Cell(*history, 1, 1), "first.exe");

    // The older run, with the question answered キャンセル and then OK.
    for (const bool answer : {false, true}) {
        dialogs_.ConfirmAnswer = answer;
        Choose(*history, 1);
        PressKey(*form_, history->Control("RunList"), VK_DELETE);
        EXPECT_EQ(std::filesystem::exists(first.Folder), !answer);
    }
    EXPECT_EQ(dialogs_.Questions.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(second.Folder));
    ASSERT_EQ(RowCount(*history), 1);
    EXPECT_EQ(Cell(*history, 0, 1), "C:\\my tools\\second.exe");
    EXPECT_TRUE(dialogs_.Errors.empty());

    PressKey(*form_, history->Control("RunList"), VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(history->Handle()));
    // The menu opens the same window again.
    HMENU run = MenuNamed(form_->Handle(), "N6");
    SendMessageA(form_->Handle(), WM_COMMAND, GetMenuItemID(run, MenuItemPlace("N6", "History1")),
                 0);
    EXPECT_EQ(form_->History(), history);
    EXPECT_TRUE(IsWindowVisible(history->Handle()));
}

} // namespace
