/*
 * A history window built from HistoryWindowTable. Each control's notification is routed to the
 * HistoryWindowLogic handler its row names, always through Run, which wraps the call in guard_.
 * The logic calls back through ControlText, SetControlText, RowsChanged and the like. The list is
 * a virtual list view that holds only a row count, and it asks the logic for each cell's text as
 * it paints. Kept texts open in TextViewWindow objects that own themselves and are deleted with
 * their windows.
 */
#include "HistoryWindow.h"
#include "WindowOwner.h"

#include "BigTextView.h"
#include "HistoryWindowDescription.h"
#include "OutputCapture.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Each class is registered once per process, as recorded by the static flag beside each call.
const char* const kClassName = "VelbraskHistoryWindow";
const char* const kTextClassName = "VelbraskHistoryText";

// Throws when registration fails. `registered` is set only on success, so the next window tries
// again.
void RegisterClassOnce(const char* name, WNDPROC procedure, bool& registered) {
    if (registered)
        return;
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // COLOR_BTNFACE + 1 is the system-colour form a class background takes.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    if (!RegisterClassExA(&windowClass))
        throw std::runtime_error(std::string("the window class cannot be registered: ") + name);
    registered = true;
}

HMENU IdMenu(int id) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

// A read-only view of one kept output or comparison in a window of its own, which goes
// (and runs `closed`) when that window is closed or its owner goes.
class TextViewWindow {
  public:
    TextViewWindow(const std::string& title, std::shared_ptr<OutputCapture> text,
                   std::function<void()> closed, HWND owner)
        : closed_(std::move(closed)) {
        static bool registered = false;
        RegisterClassOnce(kTextClassName, &TextViewWindow::WindowProc, registered);
        // `this` goes in as the creation parameter. window_ is not assigned here; WindowOwner
        // fills it during creation through the member pointer, which is why it is tested
        // afterwards.
        CreateWindowExA(0, kTextClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        CW_USEDEFAULT, CW_USEDEFAULT, 760, 520, owner, nullptr,
                        GetModuleHandleA(nullptr), this);
        if (!window_)
            throw std::runtime_error("the text view cannot be created");
        // The view is made after the window, so a WM_SIZE during creation finds view_ null and is
        // passed on. LayOut below sizes the view instead.
        view_ = std::make_unique<BigTextView>(window_, 1);
        view_->SetFont(static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT)));
        view_->SetCapture(std::move(text));
        view_->SetReadOnly(true);
        LayOut();
        ShowWindow(view_->Handle(), SW_SHOW);
        ShowWindow(window_, SW_SHOW);
        SetFocus(view_->Handle());
    }
    HWND Handle() const { return window_; }

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCDESTROY) {
            // On the last message the object is read from the window's user data before
            // WindowOwner is called, and then deleted; its destructor runs `closed`.
            auto* owner =
                reinterpret_cast<TextViewWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
            WindowOwner(window, message, lParam, &TextViewWindow::window_);
            delete owner; // made by ShowText, gone with its window
            return DefWindowProcA(window, message, wParam, lParam);
        }
        TextViewWindow* owner = WindowOwner(window, message, lParam, &TextViewWindow::window_);
        if (owner) {
            if (message == WM_SIZE && owner->view_) {
                owner->LayOut();
                return 0;
            }
            if (message == WM_SETFOCUS && owner->view_) {
                SetFocus(owner->view_->Handle());
                return 0;
            }
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // Private, so only WindowProc deletes the object. The view goes before `closed` runs.
    ~TextViewWindow() {
        view_.reset();
        if (closed_)
            closed_();
    }
    void LayOut() {
        RECT client = {};
        GetClientRect(window_, &client);
        // The view fills the whole client area.
        MoveWindow(view_->Handle(), 0, 0, client.right, client.bottom, TRUE);
    }

    std::function<void()> closed_;
    HWND window_ = nullptr;
    std::unique_ptr<BigTextView> view_;
};

} // namespace

HistoryWindow::HistoryWindow(const std::string& stateFolder, WindowLogicDialogs& dialogs,
                             HistoryWindowLogic::LoadJob loadJob, Guard guard, HWND owner)
    : guard_(std::move(guard)), logic_(std::make_unique<HistoryWindowLogic>(
                                    stateFolder, *this, dialogs, std::move(loadJob))) {
    // The list view's class must be loaded before Build creates one.
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    static bool registered = false;
    RegisterClassOnce(kClassName, &HistoryWindow::WindowProc, registered);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    // The table's client size becomes the outer frame size for this style, so controls placed in
    // client coordinates fit.
    RECT frame = {0, 0, kHistoryClientWidth, kHistoryClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    CreateWindowExA(0, kClassName, kHistoryWindowCaption, style, CW_USEDEFAULT, CW_USEDEFAULT,
                    frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                    GetModuleHandleA(nullptr), this);
    if (!window_)
        throw std::runtime_error("the history window cannot be created (error " +
                                 std::to_string(GetLastError()) + ")");
    Build();
}

HistoryWindow::~HistoryWindow() {
    // A running comparison is cancelled while the window still takes the logic's calls.
    logic_.reset();
    if (window_)
        DestroyWindow(window_);
}

void HistoryWindow::Build() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    const auto& table = HistoryWindowTable();
    for (std::size_t place = 0; place < table.size(); ++place) {
        const HistoryControlDescription& description = table[place];
        // A control's id is kFirstControlId plus its place in the table, and HandleMessage maps
        // ids back the same way.
        const int id = kFirstControlId + static_cast<int>(place);
        const char* className = "STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD extended = 0;
        int height = description.Height;
        switch (description.Kind) {
        case HistoryControlKind::Label:
            style |= SS_NOPREFIX;
            break;
        case HistoryControlKind::Edit:
            className = "EDIT";
            style |= WS_TABSTOP | ES_AUTOHSCROLL;
            extended = WS_EX_CLIENTEDGE;
            break;
        case HistoryControlKind::Choice:
            className = "COMBOBOX";
            style |= WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
            height = 200; // with its list open
            break;
        case HistoryControlKind::List:
            className = WC_LISTVIEWA;
            style |= WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS;
            extended = WS_EX_CLIENTEDGE;
            break;
        case HistoryControlKind::Button:
            className = "BUTTON";
            style |= WS_TABSTOP | BS_PUSHBUTTON;
            break;
        }
        // A choice's Text holds its items, not a caption; they are split on "|" below.
        const char* caption =
            description.Kind == HistoryControlKind::Choice ? "" : description.Text;
        HWND control =
            CreateWindowExA(extended, className, caption, style, description.Left, description.Top,
                            description.Width, height, window_, IdMenu(id), instance, nullptr);
        SendMessageA(control, WM_SETFONT, font, FALSE);
        if (description.Kind == HistoryControlKind::Choice) {
            std::string items = description.Text;
            // Because of start <= size, an empty Text or a trailing "|" still adds an empty item.
            // "a|b" adds "a", then "b" with end 3, and start 4 ends the loop.
            for (std::size_t start = 0; start <= items.size();) {
                const std::size_t end = std::min(items.find('|', start), items.size());
                const std::string item = items.substr(start, end - start);
                SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
                start = end + 1;
            }
            // Selects the first item, so ChoiceIndex starts at 0.
            SendMessageA(control, CB_SETCURSEL, 0, 0);
        }
        if (description.Kind == HistoryControlKind::List) {
            // list_ is the control that notifications, selections and row counts all go through.
            list_ = control;
            SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                         LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
            const auto& columns = HistoryListColumns();
            for (std::size_t index = 0; index < columns.size(); ++index) {
                LVCOLUMNA column = {};
                column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
                column.pszText = const_cast<char*>(columns[index].Title);
                column.cx = columns[index].Width;
                column.iSubItem = static_cast<int>(index);
                SendMessageA(list_, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column));
            }
        }
        // The logic finds controls by name; a repeated name keeps the last handle.
        controls_[description.Name] = control;
    }
}

HWND HistoryWindow::Control(const std::string& name) const {
    const auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : found->second;
}

void HistoryWindow::Run(void (HistoryWindowLogic::*handler)()) {
    // Nothing runs once logic_ is gone, as in the destructor, or for a table row without a
    // handler.
    if (handler && logic_)
        guard_([this, handler] { (logic_.get()->*handler)(); });
}

void HistoryWindow::ShowAndRaise() {
    // ShowWindow sends no WM_SHOWWINDOW to a window that is already visible, so Shown is run here.
    // A hidden window gets it through HandleMessage.
    if (IsWindowVisible(window_))
        Run(&HistoryWindowLogic::Shown);
    if (IsIconic(window_))
        ShowWindow(window_, SW_RESTORE);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(list_);
}

bool HistoryWindow::PreTranslateMessage(MSG& message) {
    // Only messages for this window or its children are taken; others go on to other windows.
    if (!window_ || (message.hwnd != window_ && !IsChild(window_, message.hwnd)))
        return false;
    // Escape closes through the logic, like the close box, before IsDialogMessage sees the key.
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
        Run(&HistoryWindowLogic::CloseClick);
        return true;
    }
    // IsDialogMessage gives Tab and arrow-key movement among the WS_TABSTOP controls.
    return IsDialogMessageA(window_, &message) != 0;
}

LRESULT CALLBACK HistoryWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    HistoryWindow* owner = WindowOwner(window, message, lParam, &HistoryWindow::window_);
    return owner ? owner->HandleMessage(message, wParam, lParam)
                 : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT HistoryWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // The logic decides what closing means. CloseWindow only hides, so the window and its
        // logic remain.
        Run(&HistoryWindowLogic::CloseClick);
        return 0;
    case WM_SHOWWINDOW:
        if (wParam)
            Run(&HistoryWindowLogic::Shown);
        break;
    case WM_TIMER:
        if (wParam == kCompareTimerId) {
            Run(&HistoryWindowLogic::Timer);
            return 0;
        }
        break;
    case WM_NOTIFYFORMAT:
        // Makes the list view send ANSI notifications, matching the LVN_GETDISPINFOA case in
        // OnNotify.
        return NFR_ANSI;
    case WM_COMMAND: {
        const int place = LOWORD(wParam) - kFirstControlId;
        const auto& table = HistoryWindowTable();
        // An lParam of 0 marks a menu or accelerator command, which has no control. Ids outside
        // the table are not this window's.
        if (place < 0 || place >= static_cast<int>(table.size()) || lParam == 0)
            break;
        const HistoryControlDescription& description = table[static_cast<std::size_t>(place)];
        const WORD code = HIWORD(wParam);
        // Only the code that means a user change runs the control's handler; every other code goes
        // to DefWindowProc.
        if ((description.Kind == HistoryControlKind::Button && code == BN_CLICKED) ||
            (description.Kind == HistoryControlKind::Edit && code == EN_CHANGE) ||
            (description.Kind == HistoryControlKind::Choice && code == CBN_SELCHANGE)) {
            Run(description.Handler);
            return 0;
        }
        break;
    }
    case WM_NOTIFY:
        return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT HistoryWindow::OnNotify(const NMHDR& header) {
    if (header.hwndFrom != list_)
        return 0;
    switch (header.code) {
    case LVN_GETDISPINFOA: {
        auto& info = *reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(&header));
        // A request without text, with no room or for no row is left alone. cchTextMax > 0 also
        // keeps the size - 1 below from wrapping.
        if (!(info.item.mask & LVIF_TEXT) || info.item.cchTextMax <= 0 || info.item.iItem < 0)
            return 0;
        givenText_ = logic_->CellText(static_cast<std::size_t>(info.item.iItem),
                                      static_cast<std::size_t>(info.item.iSubItem));
        // Copies at most cchTextMax - 1 bytes and always ends with a NUL: 300 bytes of text in a
        // 260-byte buffer give 259.
        const std::size_t size =
            std::min(givenText_.size(), static_cast<std::size_t>(info.item.cchTextMax) - 1);
        std::memcpy(info.item.pszText, givenText_.data(), size);
        info.item.pszText[size] = '\0';
        return 0;
    }
    // Single-item and range state changes are both reported as one selection change.
    case LVN_ITEMCHANGED:
    case LVN_ODSTATECHANGED:
        Run(&HistoryWindowLogic::SelectionChange);
        return 0;
    case NM_RETURN:
    case NM_DBLCLK:
        // Enter (or a double click) takes the chosen run into the main window.
        Run(&HistoryWindowLogic::LoadClick);
        return 0;
    case LVN_KEYDOWN:
        // Delete in the list runs the same handler as the delete button.
        if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE)
            Run(&HistoryWindowLogic::DeleteClick);
        return 0;
    default:
        return 0;
    }
}

std::string HistoryWindow::ControlText(const std::string& name) {
    HWND control = Control(name);
    // An unknown name gives a null handle; both calls then give 0 and the text is empty.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void HistoryWindow::SetControlText(const std::string& name, const std::string& text) {
    SetWindowTextA(Control(name), text.c_str());
}

int HistoryWindow::ChoiceIndex(const std::string& name) {
    const LRESULT chosen = SendMessageA(Control(name), CB_GETCURSEL, 0, 0);
    // No selection (CB_ERR, -1) is read as the first item.
    return chosen < 0 ? 0 : static_cast<int>(chosen);
}

void HistoryWindow::SetEnabled(const std::string& name, bool enabled) {
    EnableWindow(Control(name), enabled);
}

void HistoryWindow::RowsChanged() {
    // Item -1 clears selection and focus on every row before the count changes, since row numbers
    // from before may now point at other runs.
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    // The virtual list holds only the count; its texts come from CellText through
    // LVN_GETDISPINFOA.
    SendMessageA(list_, LVM_SETITEMCOUNT, logic_->RowCount(), 0);
    InvalidateRect(list_, nullptr, TRUE);
}

std::vector<std::size_t> HistoryWindow::SelectedRows() {
    std::vector<std::size_t> rows;
    int row = -1;
    // The search starts at -1 to find the first selected row. Each row found starts the next
    // search, until -1 ends the loop.
    while ((row = static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(row),
                                                LVNI_SELECTED))) >= 0)
        rows.push_back(static_cast<std::size_t>(row));
    return rows;
}

void HistoryWindow::ShowText(const std::string& title, std::shared_ptr<OutputCapture> text,
                             std::function<void()> closed) {
    // The view window owns itself and is deleted on its WM_NCDESTROY, so the pointer is not kept.
    // As an owned window it also goes when this window is destroyed.
    new TextViewWindow(title, std::move(text), std::move(closed), window_);
}

void HistoryWindow::SetTimer(bool on) {
    // While on, WM_TIMER runs the logic's Timer about every 50 ms.
    if (on)
        ::SetTimer(window_, kCompareTimerId, 50, nullptr);
    else
        KillTimer(window_, kCompareTimerId);
}

void HistoryWindow::CloseWindow() {
    // Hides without destroying, so the window and its logic stay for the next ShowAndRaise.
    ShowWindow(window_, SW_HIDE);
}
