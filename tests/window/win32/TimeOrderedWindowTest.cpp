// The window "出力（時刻順）" under Wine: opened from the menu 表示, it shows a real child's
// lines of both streams in the order written (the writes are 300 ms apart), standard
// error's rows tinted by its custom draw, the time column on choice; opening it again
// raises the same window and closing it hides it.
#include "WindowTestSupport.h"

#include "TimeOrderedWindow.h"

#include <commctrl.h>

namespace {

class TimeOrderedWindowTest : public ShownWindowTest {
  protected:
    void OpenFromMenu() {
        HMENU view = MenuNamed(form_->Handle(), "N2");
        ASSERT_NE(view, nullptr);
        // 行を上書き表示 comes first, then 出力（時刻順）.
        SendMessageA(form_->Handle(), WM_COMMAND, GetMenuItemID(view, 1), 0);
    }
    static int RowCount(const TimeOrderedWindow& view) {
        return static_cast<int>(SendMessageA(view.List(), LVM_GETITEMCOUNT, 0, 0));
    }
    static std::string Cell(const TimeOrderedWindow& view, int row, int column = 1) {
        char text[512] = {};
        LVITEMA item = {};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(view.List(), LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // The background the list is told to draw row `row` on.
    static COLORREF Background(const TimeOrderedWindow& view, int row) {
        NMLVCUSTOMDRAW draw = {};
        draw.nmcd.hdr.hwndFrom = view.List();
        draw.nmcd.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(view.List()));
        draw.nmcd.hdr.code = static_cast<UINT>(NM_CUSTOMDRAW);
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
        draw.clrTextBk = CLR_DEFAULT;
        SendMessageA(view.Handle(), WM_NOTIFY, draw.nmcd.hdr.idFrom,
                     reinterpret_cast<LPARAM>(&draw));
        return draw.clrTextBk;
    }

    CurrentFolderKeeper folderKeeper_;
    TemporaryFolder folder_;
};

TEST_F(TimeOrderedWindowTest, OpensFromTheMenuAndShowsBothStreamsInOrder) {
    char text[64] = {};
    GetMenuStringA(GetMenu(form_->Handle()), 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "表示(&V)");
    GetMenuStringA(MenuNamed(form_->Handle(), "N2"), 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "出力（時刻順）");
    OpenFromMenu();
    TimeOrderedWindow* view = form_->TimeOrdered();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(IsWindowVisible(view->Handle()));
    EXPECT_EQ(TextOf(view->Handle()), "出力（時刻順）");
    EXPECT_EQ(RowCount(*view), 0);

    SetWindowTextA(Control("Edit1"), HelperProgram("write_streams").c_str());
    SetWindowTextA(Control("Edit2"), "outhex=6F7574300D0A sleep=300 errhex=6572722030 sleep=300 "
                                     "outhex=6F75742031 sleep=300 errhex=0D0A sleep=300 "
                                     "outhex=0D0A sleep=300 errhex=6572722031");
    SetWindowTextA(Control("Edit6"), folder_.Path().c_str());
    PressKey(*form_, Control("Button7"), VK_RETURN);
    ASSERT_TRUE(dialogs_.Errors.empty());

    // "err 0" is interrupted by "out 1" and ends first; the last line has no line break.
    ASSERT_TRUE(PumpUntil(*form_, [&] { return RowCount(*view) == 4; }));
    const char* const expected[] = {"out0", "err 0", "out 1", "err 1"};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Cell(*view, row), expected[row]) << row;
        EXPECT_EQ(Background(*view, row) == TimeOrderedWindow::kErrorTint, row % 2 == 1) << row;
    }

    // The time column: hidden, then the time since the start.
    EXPECT_EQ(ListView_GetColumnWidth(view->List(), 0), 0);
    SendMessageA(view->TimeChoice(), CB_SETCURSEL, 1, 0);
    SendMessageA(view->Handle(), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(view->TimeChoice()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(view->TimeChoice()));
    EXPECT_GT(ListView_GetColumnWidth(view->List(), 0), 0);
    const std::string time = Cell(*view, 3, 0);
    EXPECT_GT(time.size(), 3u);
    EXPECT_EQ(time.substr(time.size() - 3), " ms") << time;

    // Closing hides it; opening again shows the same window.
    SendMessageA(view->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(view->Handle()));
    OpenFromMenu();
    EXPECT_EQ(form_->TimeOrdered(), view);
    EXPECT_TRUE(IsWindowVisible(view->Handle()));
}

} // namespace
