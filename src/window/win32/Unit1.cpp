// The main window on Windows: its window procedure, the events forwarded to the window
// logic, closing, and the message loop with the keys the window handles itself.
#include "Unit1.h"
#include "WindowOwner.h"

#include <commctrl.h>

#include <cstring>

namespace {

// Case-insensitive class comparison; BS_TYPEMASK keeps only the button type, so check boxes and
// radio buttons are not push buttons.
bool IsPushButton(HWND control) {
    char className[16] = {};
    GetClassNameA(control, className, sizeof className);
    if (lstrcmpiA(className, "Button") != 0)
        return false;
    const auto type = GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool ModifierHeld() {
    return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
}

} // namespace

TForm1::TForm1(std::vector<std::string> arguments, WindowLogicDialogs& dialogs)
    : logic_(std::move(arguments), *this, dialogs), dialogs_(dialogs) {
    // Common controls must be initialised before the status bar and tooltip are created.
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    CreateMainWindow();
    CreateMenuBar();
    CreateControls();
    CreateStatusBar();
    CreateTooltip();
    CreateFindBar();
    NameForScreenReaders();
    ApplyFonts();
    FitClientArea();
    LayOut();
    // Only now, so that nothing runs while the table builds the controls.
    eventsOn_ = true;
}

TForm1::~TForm1() {
    if (window_)
        DestroyWindow(window_);
    // The fonts are deleted only after the window and its controls are destroyed, so no control is
    // left using a deleted font.
    for (const auto& [key, font] : fonts_)
        DeleteObject(font);
    if (runPanelFailureFont_)
        DeleteObject(runPanelFailureFont_);
}

HWND TForm1::Control(const std::string& name) const {
    // The status bar is looked up by name but is not in the control table; names found neither
    // there nor here are asked of the find bar.
    if (name == "StatusBar1")
        return statusBar_;
    const ControlEntry* control = Find(name);
    return control ? control->Handle : findBar_.Control(name);
}

void TForm1::Raise(const char* control, WindowEvent event) {
    if (eventsOn_)
        logic_.ControlEvent(control, event);
}

HWND TForm1::RadioItem(const std::string& group, int index) const {
    const ControlEntry* control = Find(group);
    // A radio group holds two items, so only index 0 or 1 gives a handle.
    return control && index >= 0 && index < 2 ? control->Items[index] : nullptr;
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TForm1* owner = WindowOwner(window, message, lParam, &TForm1::window_);
    return owner ? owner->HandleMessage(message, wParam, lParam)
                 : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // A menu command has lParam 0 and code 0; accelerators (code 1) and control notifications
        // go to OnCommand.
        if (lParam == 0 && HIWORD(wParam) == 0) {
            const std::vector<const MenuItemDescription*>& items = MainWindowMenuItems();
            // Menu items are numbered from kFirstMenuItemId in MainWindowMenuItems' order:
            // kFirstMenuItemId + 3 raises Click on items[3]; IDs outside the list belong to
            // submenus.
            const int item = LOWORD(wParam) - kFirstMenuItemId;
            if (item >= 0 && item < static_cast<int>(items.size()))
                Raise(items[static_cast<std::size_t>(item)]->Name, WindowEvent::Click);
            else
                OnSubmenuCommand(LOWORD(wParam));
        } else {
            OnCommand(LOWORD(wParam), HIWORD(wParam));
        }
        return 0;
    case WM_INITMENUPOPUP:
        if (OnMenuOpening(reinterpret_cast<HMENU>(wParam)))
            return 0;
        break;
    case WM_CONTEXTMENU:
        if (ShowBoxMenu(reinterpret_cast<HWND>(wParam), lParam))
            return 0;
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == statusBar_ && header->code == static_cast<UINT>(NM_DBLCLK))
            Raise("StatusBar1", WindowEvent::DoubleClick);
        return 0;
    }
    // Only the status bar is owner-drawn here; other owner-drawn items fall through to the default
    // handling.
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->hwndItem != statusBar_)
            break;
        DrawRunPanel(*item);
        // TRUE tells the system the item has been drawn.
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
        if (HBRUSH red =
                findBar_.Colour(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
            return reinterpret_cast<LRESULT>(red);
        // A caption described as black is black; the others take the window-text colour.
        if (const ControlEntry* control = EntryOf(reinterpret_cast<HWND>(lParam));
            control && control->Description->Font.Black) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_SIZE:
        LayOut();
        return 0;
    case WM_TIMER:
        if (wParam == kLogicTimerId) {
            Raise("Form1", WindowEvent::Timer);
            return 0;
        }
        if (OnFindTimer(wParam))
            return 0;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // A nonzero lParam is a scroll-bar control; only the window's own scroll bars scroll it.
        if (lParam != 0)
            break;
        Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        return 0;
    case WM_DPICHANGED: {
        // The new DPI is in HIWORD; the fonts are rebuilt before the window takes the suggested
        // size, so LayOut measures with the new fonts.
        dpi_ = HIWORD(wParam);
        ApplyFonts();
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        LayOut();
        return 0;
    }
    case WM_ACTIVATE:
        // A nonzero HIWORD means the window is minimised, which counts as inactive here.
        OnActivate(LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_QUERYENDSESSION:
        // The window logic decides whether the session may end.
        return logic_.SessionEndRequested() ? TRUE : FALSE;
    case TrayNotice::kTrayMessage:
        if (trayNotice_.Handle(wParam, lParam))
            BringForward();
        return 0;
    case WM_DESTROY:
        trayNotice_.Remove();
        // The window closed by the user's agreement ends the program; a window destroyed
        // with its object does not.
        if (closing_)
            EndApplication();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

void TForm1::OnCommand(int id, int code) {
    // The find bar's controls are handled first; every other ID is looked up in the control table.
    if (OnFindCommand(id, code))
        return;
    for (ControlEntry& control : controls_) {
        const ControlDescription& description = *control.Description;
        if (description.Kind == ControlKind::RadioGroup &&
            (GetDlgCtrlID(control.Items[0]) == id || GetDlgCtrlID(control.Items[1]) == id)) {
            if (code == BN_CLICKED)
                OnRadioClicked(control);
            return;
        }
        if (GetDlgCtrlID(control.Handle) != id)
            continue;
        // suppressChange_ keeps Change events from being raised while the suppression flag is set.
        if (description.Kind == ControlKind::Edit && code == EN_CHANGE && !suppressChange_)
            Raise(description.Name, WindowEvent::Change);
        if ((description.Kind == ControlKind::Button ||
             description.Kind == ControlKind::CheckBox) &&
            code == BN_CLICKED)
            Raise(description.Name, WindowEvent::Click);
        return;
    }
}

// An item became selected, or the selected one was clicked again (which changes nothing).
void TForm1::OnRadioClicked(ControlEntry& group) {
    int checked = -1;
    for (int i = 0; i < 2; ++i) {
        if (SendMessageA(group.Items[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
            checked = i;
    }
    // -1 means neither item reports checked; the same index means the click changed nothing.
    if (checked == -1 || checked == group.ItemIndex)
        return;
    SelectItem(group, checked);
}

void TForm1::OnActivate(bool active) {
    // The focus comes back to where it was when the window was left, as in a dialog.
    if (!active) {
        HWND focus = GetFocus();
        // Only a focus inside this window is remembered, so returning never moves focus to a
        // foreign window.
        if (focus && IsChild(window_, focus))
            focusBeforeDeactivation_ = focus;
        return;
    }
    // The remembered control may have been destroyed meanwhile; then the first tab stop is used if
    // the focus is not already inside.
    if (focusBeforeDeactivation_ && IsWindow(focusBeforeDeactivation_))
        SetFocus(focusBeforeDeactivation_);
    else if (!IsChild(window_, GetFocus()))
        SetFocus(GetNextDlgTabItem(window_, nullptr, FALSE));
    FormActivate();
}

void TForm1::OnClose() {
    // The window logic can refuse the close; closing_ then stays false and WM_DESTROY does not end
    // the program.
    if (!logic_.CloseRequested())
        return;
    closing_ = true;
    DestroyWindow(window_);
}

void TForm1::Show(int showCommand) {
    // Centring happens on the first show only, so a later show keeps where the user moved the
    // window.
    if (!shownBefore_) {
        shownBefore_ = true;
        CentreOnScreen();
    }
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
}

bool TForm1::PreTranslateMessage(MSG& message) {
    // The history window's keys come first, before the check that the message is this window's.
    if (history_ && history_->PreTranslateMessage(message))
        return true;
    if (!window_ || (message.hwnd != window_ && !IsChild(window_, message.hwnd)))
        return false;
    if (FieldHistoryKey(message) || FindKey(message) || BoxKey(message))
        return true;
    // Ctrl+H: the menu item 実行履歴... (the menu shows the key).
    if (message.message == WM_KEYDOWN && message.wParam == 'H' && GetKeyState(VK_CONTROL) < 0 &&
        GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0) {
        Raise("History1", WindowEvent::Click);
        return true;
    }
    if (message.message == WM_KEYDOWN && !ModifierHeld()) {
        // The window has no default button: Enter presses the focused push button.
        if (message.wParam == VK_RETURN && IsPushButton(message.hwnd) &&
            IsWindowEnabled(message.hwnd)) {
            // Sends BN_CLICKED as the button would, so it goes through OnCommand's usual Click
            // path.
            SendMessageA(window_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(message.hwnd), BN_CLICKED),
                         reinterpret_cast<LPARAM>(message.hwnd));
            return true;
        }
        // Esc raises Click on Button11 only while it is enabled; otherwise IsDialogMessageA gets
        // the key.
        HWND stop = Control("Button11");
        if (message.wParam == VK_ESCAPE && stop && IsWindowEnabled(stop)) {
            Raise("Button11", WindowEvent::Click); // Esc presses 停止
            return true;
        }
    }
    // Handles Tab, arrow and mnemonic navigation among the controls; a handled message must not be
    // dispatched again.
    return IsDialogMessageA(window_, &message) != 0;
}

int TForm1::RunMessageLoop() {
    MSG message;
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        // GetMessageA returns 0 for WM_QUIT, whose wParam is the exit code from PostQuitMessage.
        if (got == 0) {
            exitCode_ = static_cast<int>(message.wParam);
            break;
        }
        // -1 is an error; the loop ends with the exit code it already had.
        if (got == -1)
            break;
        if (!PreTranslateMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    ended_ = true;
    return exitCode_;
}

// Pumps pending messages without blocking, for a job that runs inside a handler.
void TForm1::ProcessEvents() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The request stays for the message loop, which the running job returns to.
            ended_ = true;
            exitCode_ = static_cast<int>(message.wParam);
            // The WM_QUIT just taken is posted again, so the outer RunMessageLoop still receives
            // it and ends.
            PostQuitMessage(exitCode_);
            return;
        }
        if (!PreTranslateMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

void TForm1::CloseWindow() {
    // Synchronous: OnClose runs before this returns.
    if (window_)
        SendMessageA(window_, WM_CLOSE, 0, 0);
}

void TForm1::CloseWindowLater() {
    // Posted: OnClose runs once the message loop reaches it, after the current handler returns.
    if (window_)
        PostMessageA(window_, WM_CLOSE, 0, 0);
}

void TForm1::EndApplication() {
    ended_ = true;
    // PostQuitMessage ends RunMessageLoop with exitCode_ as the program's exit code.
    PostQuitMessage(exitCode_);
}
