/*
 * Shows both output streams of the run the main window points at, in arrival order, as a top-level
 * window holding a choice for the time column and an owner-data list view. While the window is
 * visible, a timer calls Follow, which asks TimeOrderedView to take in the run from `shown_` and
 * then tells the list how many rows there are now. The list asks for each visible row's text
 * through LVN_GETDISPINFOA, and custom draw tints standard error's rows. Closing only hides the
 * window, and destroying the object destroys it.
 */
#include "TimeOrderedWindow.h"
#include "WindowOwner.h"

#include "OutputFind.h"
#include "Translate.h"
#include "WindowControls.h"
#include "WindowLogic.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

const char* const kClassName = "VelbraskTimeOrderedView";
const char* const kTimeChoices[] = {"時刻なし", "経過時間 (ms)", "時刻"};

// The static flag makes registration happen once per process; if it throws, the flag stays false
// and the next window tries again.
void RegisterViewClass(WNDPROC procedure) {
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExA(&windowClass))
        throw std::runtime_error("the time-ordered view's window class cannot be registered");
    registered = true;
}

// The index is both the insert position and the subitem, so columns must be added in order 0, 1,
// ….
void AddColumn(HWND list, int index, const char* caption, int width) {
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<char*>(caption);
    column.cx = width;
    column.iSubItem = index;
    SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&column));
}

} // namespace

TimeOrderedWindow::TimeOrderedWindow(std::function<const TimedOutput&()> shown, HWND owner)
    : shown_(std::move(shown)), view_(BoxTextEncoding()) {
    // The list view class must be initialised before the list is created further down.
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    RegisterViewClass(&TimeOrderedWindow::WindowProc);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    CreateWindowExA(0, kClassName, VT_("出力（時刻順）"), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                    CW_USEDEFAULT, CW_USEDEFAULT, 720, 480, owner, nullptr, instance, this);
    // window_ is never assigned from CreateWindowExA's return; WindowOwner fills it while creation
    // messages arrive, so a null window_ here means creation failed.
    if (!window_)
        throw std::runtime_error("the time-ordered view cannot be created (error " +
                                 std::to_string(GetLastError()) + ")");
    const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    timeChoice_ = CreateWindowExA(
        0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 0, 0, 0,
        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTimeChoiceId)), instance, nullptr);
    SendMessageA(timeChoice_, WM_SETFONT, font, FALSE);
    // The order of kTimeChoices must match TimeColumn's values, because the selected index is cast
    // straight to TimeColumn in HandleMessage.
    for (const char* choice : kTimeChoices)
        SendMessageA(timeChoice_, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Translate(kTextContext, choice)));
    SendMessageA(timeChoice_, CB_SETCURSEL, 0, 0);
    list_ = CreateWindowExA(
        WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, 0, 0,
        0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), instance, nullptr);
    SendMessageA(list_, WM_SETFONT, font, FALSE);
    SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    // The time column starts at width 0, matching selection 0 and column_'s initial
    // TimeColumn::None; the output column is wide so long lines scroll sideways instead of being
    // cut.
    AddColumn(list_, 0, VT_("時刻"), 0);
    AddColumn(list_, 1, VT_("出力"), 4000);
    LayOut();
}

TimeOrderedWindow::~TimeOrderedWindow() {
    if (window_)
        DestroyWindow(window_);
}

void TimeOrderedWindow::ShowAndRaise() {
    // A minimised window is restored first, because SW_SHOW alone leaves it minimised.
    if (IsIconic(window_))
        ShowWindow(window_, SW_RESTORE);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(list_);
}

LRESULT CALLBACK TimeOrderedWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    TimeOrderedWindow* owner = WindowOwner(window, message, lParam, &TimeOrderedWindow::window_);
    return owner ? owner->HandleMessage(message, wParam, lParam)
                 : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT TimeOrderedWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Hiding instead of destroying keeps the object and its handles valid for the owner;
    // WM_SHOWWINDOW then stops the timer.
    case WM_CLOSE:
        ShowWindow(window_, SW_HIDE);
        return 0;
    case WM_SHOWWINDOW:
        if (wParam) {
            // Catches up at once on showing rather than waiting for the first tick.
            Follow();
            SetTimer(window_, kFollowTimerId, WindowControls::kTimerMilliseconds, nullptr);
        } else {
            KillTimer(window_, kFollowTimerId);
        }
        break;
    case WM_TIMER:
        if (wParam == kFollowTimerId) {
            Follow();
            return 0;
        }
        break;
    case WM_SIZE:
        LayOut();
        return 0;
    case WM_SETFOCUS:
        SetFocus(list_);
        return 0;
    // Makes the list send ANSI notifications, so OnNotify receives LVN_GETDISPINFOA and
    // NMLVDISPINFOA.
    case WM_NOTIFYFORMAT:
        return NFR_ANSI;
    case WM_COMMAND:
        if (LOWORD(wParam) == kTimeChoiceId && HIWORD(wParam) == CBN_SELCHANGE) {
            const auto choice = SendMessageA(timeChoice_, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives CB_ERR (-1) with no selection; the clamp turns that into 0, so
            // the cast stays within TimeColumn's three values.
            SetTimeColumn(static_cast<TimeColumn>(std::clamp<LRESULT>(choice, 0, 2)));
            return 0;
        }
        break;
    case WM_NOTIFY:
        return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT TimeOrderedWindow::OnNotify(const NMHDR& header) {
    if (header.hwndFrom != list_)
        return 0;
    switch (header.code) {
    case LVN_GETDISPINFOA:
        GiveText(*reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(&header)));
        return 0;
    case NM_CUSTOMDRAW:
        return Tint(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
    case LVN_KEYDOWN: {
        const auto& key = reinterpret_cast<const NMLVKEYDOWN&>(header);
        // GetKeyState's high bit (a negative value) means Ctrl is down; Ctrl+A selects every item
        // by passing index -1.
        if (key.wVKey == 'C' && GetKeyState(VK_CONTROL) < 0)
            CopySelection();
        else if (key.wVKey == 'A' && GetKeyState(VK_CONTROL) < 0)
            ListView_SetItemState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
        return 0;
    }
    default:
        return 0;
    }
}

// The list asks only for rows it draws; other requests, or a buffer with no room, are ignored.
void TimeOrderedWindow::GiveText(NMLVDISPINFOA& info) {
    if (!(info.item.mask & LVIF_TEXT) || info.item.cchTextMax <= 0 || info.item.iItem < 0)
        return;
    const TimeOrderedRow row = view_.Row(static_cast<std::size_t>(info.item.iItem));
    givenText_ = info.item.iSubItem == 0 ? view_.TimeText(row, column_) : row.Text;
    // One byte is kept for the terminator: with cchTextMax 260, at most 259 bytes are copied.
    const std::size_t room = static_cast<std::size_t>(info.item.cchTextMax) - 1;
    const std::size_t size = std::min(givenText_.size(), room);
    std::memcpy(info.item.pszText, givenText_.data(), size);
    info.item.pszText[size] = '\0';
}

LRESULT TimeOrderedWindow::Tint(NMLVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // Asks for a per-item notification so each row's stream can be checked.
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        if (view_.Row(static_cast<std::size_t>(draw.nmcd.dwItemSpec)).Stream == 1) {
            // A light background under the window's own (dark) text keeps it readable.
            draw.clrTextBk = kErrorTint;
            draw.clrText = GetSysColor(COLOR_WINDOWTEXT);
            // CDRF_NEWFONT makes the list use the colours set above for this item.
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
}

void TimeOrderedWindow::Follow() {
    const int before = rows_;
    const int top = static_cast<int>(SendMessageA(list_, LVM_GETTOPINDEX, 0, 0));
    const int page = static_cast<int>(SendMessageA(list_, LVM_GETCOUNTPERPAGE, 0, 0));
    // Checked against the old count before Tick: with top 90, page 10 and 100 rows, the user sits
    // at the end and follows the new last row; scrolled up, the view stays put.
    const bool atEnd = top + page >= before;
    const TimeOrderedView::Change change = view_.Tick(shown_());
    if (change == TimeOrderedView::Change::None)
        return;
    // The list takes an int count, so a larger count is capped at INT_MAX.
    rows_ = static_cast<int>(std::min<std::size_t>(view_.RowCount(), INT_MAX));
    if (change == TimeOrderedView::Change::Replaced) {
        // A replaced run shares no rows with the old one, so everything is repainted.
        SendMessageA(list_, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows_), 0);
        InvalidateRect(list_, nullptr, TRUE);
    } else {
        SendMessageA(list_, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows_),
                     LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
        // The last rows before may have been unfinished lines that changed.
        if (before > 0)
            SendMessageA(list_, LVM_REDRAWITEMS, static_cast<WPARAM>(std::max(0, before - 2)),
                         before - 1);
    }
    // Scrolls only if the user was already at the end and a row exists.
    if (atEnd && rows_ > 0)
        SendMessageA(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(rows_ - 1), FALSE);
}

void TimeOrderedWindow::SetTimeColumn(TimeColumn column) {
    column_ = column;
    const HDC screen = GetDC(list_);
    SIZE wide = {};
    SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    // Measures a sample timestamp with two trailing spaces (14 characters) in the list's font; 8
    // more pixels leave room for the column's padding.
    GetTextExtentPoint32A(screen, "00:00:00.000  ", 14, &wide);
    ReleaseDC(list_, screen);
    SendMessageA(list_, LVM_SETCOLUMNWIDTH, 0, column == TimeColumn::None ? 0 : wide.cx + 8);
    InvalidateRect(list_, nullptr, TRUE);
}

void TimeOrderedWindow::LayOut() {
    RECT area = {};
    GetClientRect(window_, &area);
    const int margin = 6;
    // The combo box's height sets its open list's height, not the closed field's.
    const int choiceHeight = 200; // a drop-down list's height includes its open list
    MoveWindow(timeChoice_, margin, margin, 160, choiceHeight, TRUE);
    // The list starts below the closed field: CB_GETITEMHEIGHT with -1 gives the selection field's
    // height; with 20 the top is 12 + 20 + 6 = 38.
    const int top =
        margin * 2 +
        static_cast<int>(SendMessageA(timeChoice_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) +
        6;
    MoveWindow(list_, 0, top, area.right, std::max(0, static_cast<int>(area.bottom) - top), TRUE);
}

void TimeOrderedWindow::CopySelection() {
    // Selected item indices are collected in ascending order, as LVM_GETNEXTITEM walks from index
    // -1 onward.
    std::vector<std::size_t> rows;
    for (int item = ListView_GetNextItem(list_, -1, LVNI_SELECTED); item >= 0;
         item = ListView_GetNextItem(list_, item, LVNI_SELECTED))
        rows.push_back(static_cast<std::size_t>(item));
    const std::string text = view_.CopyText(rows, column_, "\r\n");
    // Moveable memory with room for the terminator, as the clipboard requires for CF_TEXT.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!memory)
        return;
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    if (!OpenClipboard(window_)) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    // On success the clipboard owns the memory; only a failed hand-over frees it here.
    if (!SetClipboardData(CF_TEXT, memory))
        GlobalFree(memory);
    CloseClipboard();
}
