// Building the main window from its control table: the window, the controls in tab order,
// the menu, the status bar, the tooltip and the fonts.
#include "Unit1.h"

#include "Win32Resources.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>

namespace {

constexpr const char* kWindowClass = "VelbraskForm1";
constexpr int kFirstControlId = 100; // each control takes ten: itself, then its items
constexpr int kStatusBarId = 99;

int ControlId(std::size_t place) {
    return kFirstControlId + 10 * static_cast<int>(place);
}

HMENU IdMenu(int id) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

// The text boxes take Enter (a line break) but leave Tab to the window, which moves on.
LRESULT CALLBACK TextBoxKeys(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR) {
    if (message == WM_GETDLGCODE) {
        LRESULT code = DefSubclassProc(box, message, wParam, lParam);
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (wParam == VK_TAB || (key && key->message == WM_KEYDOWN && key->wParam == VK_TAB))
            code &= ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_WANTALLKEYS);
        return code;
    }
    // The window's menu for the box replaces the EDIT's own, which cannot be extended.
    if (message == WM_CONTEXTMENU)
        return SendMessageA(GetAncestor(box, GA_ROOT), WM_CONTEXTMENU, wParam, lParam);
    return DefSubclassProc(box, message, wParam, lParam);
}

// Both scroll bars show while the text wraps: an EDIT made with WS_HSCROLL scrolls long
// lines instead of wrapping them, so the bar is added once the control exists.
void ShowBothScrollBars(HWND box) {
    SetWindowLongPtrA(box, GWL_STYLE, GetWindowLongPtrA(box, GWL_STYLE) | WS_HSCROLL);
    SetWindowPos(box, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

void TForm1::CreateMainWindow() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass = {};
    if (!GetClassInfoExA(instance, kWindowClass, &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &TForm1::WindowProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_VELBRASK));
        windowClass.hIconSm = static_cast<HICON>(
            LoadImageA(instance, MAKEINTRESOURCEA(IDI_VELBRASK), IMAGE_ICON,
                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kWindowClass;
        RegisterClassExA(&windowClass);
    }
    CreateWindowExA(0, kWindowClass, MainWindowCaption(),
                    WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, CW_USEDEFAULT, CW_USEDEFAULT,
                    808, 610, nullptr, nullptr, instance, this);
    if (!window_)
        throw std::runtime_error("the main window cannot be created (error " +
                                 std::to_string(GetLastError()) + ")");
    // The scroll bars show only when the window is smaller than its content.
    ShowScrollBar(window_, SB_BOTH, FALSE);
    UpdateDpi();
}

void TForm1::CreateMenuBar() {
    menu_ = CreateMenu();
    // Each item's command is its number among all the items, after kFirstMenuItemId.
    std::size_t number = 0;
    for (const MenuDescription& description : MainWindowMenus()) {
        HMENU popup = CreatePopupMenu();
        for (const MenuItemDescription& item : description.Items)
            AppendMenuItem(popup, item, number);
        AppendMenuA(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), description.Text);
        menuPopups_.push_back({popup, description.Name});
    }
    SetMenu(window_, menu_);
}

void TForm1::CreateControls() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const std::vector<ControlDescription>& table = MainWindowControls();
    controls_.reserve(table.size());
    for (std::size_t place = 0; place < table.size(); ++place) {
        const ControlDescription& description = table[place];
        // Every control that takes the focus starts a group of its own, so that the
        // arrow keys move only between the two items of a radio group.
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD extendedStyle = 0;
        const char* windowClass = "BUTTON";
        switch (description.Kind) {
        case ControlKind::GroupBox:
        case ControlKind::RadioGroup:
            style |= BS_GROUPBOX | WS_GROUP;
            break;
        case ControlKind::Label:
            windowClass = "STATIC";
            style |= SS_LEFT | SS_NOPREFIX;
            break;
        case ControlKind::Edit:
            windowClass = "EDIT";
            style |= ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP;
            extendedStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Memo:
            // No ES_AUTOHSCROLL: long lines wrap at the box's right edge.
            windowClass = "EDIT";
            style |=
                ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP;
            extendedStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Button:
            style |= BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;
            break;
        case ControlKind::CheckBox:
            style |= BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP;
            break;
        }
        ControlEntry entry = {&description, nullptr, {nullptr, nullptr}, -1};
        entry.Handle = CreateWindowExA(extendedStyle, windowClass, description.Text, style, 0, 0, 0,
                                       0, window_, IdMenu(ControlId(place)), instance, nullptr);
        if (description.Kind == ControlKind::Edit || description.Kind == ControlKind::Memo)
            SendMessageA(entry.Handle, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
        if (description.Kind == ControlKind::Memo) {
            SetWindowSubclass(entry.Handle, &TextBoxKeys, 0, 0);
            ShowBothScrollBars(entry.Handle);
        }
        if (description.Kind == ControlKind::RadioGroup) {
            for (int item = 0; item < 2; ++item) {
                const DWORD itemStyle = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON |
                                        (item == 0 ? WS_GROUP | WS_TABSTOP : 0);
                entry.Items[item] = CreateWindowExA(
                    0, "BUTTON", description.Items[item].Text, itemStyle, 0, 0, 0, 0, window_,
                    IdMenu(ControlId(place) + 1 + item), instance, nullptr);
            }
        }
        controls_.push_back(entry);
        if (description.Kind == ControlKind::RadioGroup)
            SelectItem(controls_.back(), 0);
    }
    for (const ControlEntry& control : controls_) {
        if (!control.Description->Enabled)
            EnableWindow(control.Handle, FALSE);
    }
    outputBox_.Attach(Control("Memo2"));
    errorBox_.Attach(Control("Memo3"));
    // A large copy asks first.
    for (LiveOutputBox* box : {&outputBox_, &errorBox_}) {
        box->SetCopyQuestion([this](std::size_t bytes) {
            bool agreed = false;
            logic_.RunGuarded([&] { agreed = logic_.CopyConfirmed(bytes); });
            return agreed;
        });
    }
    WireLinks();
    WireFieldHistory();
}

void TForm1::CreateStatusBar() {
    statusBar_ =
        CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                        window_, IdMenu(kStatusBarId), GetModuleHandleA(nullptr), nullptr);
}

// `control` shows `text` as its tip.
void TForm1::AddTip(HWND control, const char* text) {
    TOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_;
    tool.lpszText = const_cast<char*>(text);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// A control or radio item with a described tip explains itself when the mouse rests on
// it. 停止's tip shows whether it is enabled (it gets the mouse) or not (the window gets
// it, in the area that Unit1Layout keeps over the button), so it is given to both.
void TForm1::CreateTooltip() {
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    // A long tip wraps rather than running across the screen.
    SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scale(400));
    for (const ControlEntry& control : controls_) {
        if (control.Description->Tip)
            AddTip(control.Handle, control.Description->Tip);
        for (int item = 0; item < 2; ++item) {
            if (control.Items[item] && control.Description->Items[item].Tip)
                AddTip(control.Items[item], control.Description->Items[item].Tip);
        }
    }
    TOOLINFOA area = {};
    area.cbSize = sizeof area;
    area.hwnd = window_;
    area.lpszText = const_cast<char*>(FindControl("Button11")->Tip);
    area.uFlags = TTF_SUBCLASS;
    area.uId = kStopTipAreaId;
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&area));
}

HFONT TForm1::Font(const FontStyle& style) {
    const int height = -MulDiv(-style.Height, dpi_, 96);
    const auto key = std::make_pair(height, style.Bold);
    auto found = fonts_.find(key);
    if (found != fonts_.end())
        return found->second;
    HFONT font = CreateFontA(height, 0, 0, 0, style.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kWindowFontFace);
    fonts_.emplace(key, font);
    return font;
}

// Every control gets its described font at the window's DPI; fonts of another DPI go.
void TForm1::ApplyFonts() {
    std::map<std::pair<int, bool>, HFONT> previous;
    previous.swap(fonts_);
    for (const ControlEntry& control : controls_) {
        HFONT font = Font(control.Description->Font);
        SendMessageA(control.Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        for (HWND item : control.Items) {
            if (item)
                SendMessageA(item, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
    }
    findBar_.SetFonts([this](const FontStyle& style) { return Font(style); });
    for (const auto& [key, font] : previous)
        DeleteObject(font);
    if (runPanelFailureFont_) {
        DeleteObject(runPanelFailureFont_);
        runPanelFailureFont_ = nullptr;
    }
}

// The run panel when it reports a failure: red and bold in the status bar's font.
void TForm1::DrawRunPanel(const DRAWITEMSTRUCT& item) {
    if (!runPanelFailureFont_) {
        auto font = reinterpret_cast<HFONT>(SendMessageA(statusBar_, WM_GETFONT, 0, 0));
        if (!font)
            font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        LOGFONTA description = {};
        GetObjectA(font, sizeof description, &description);
        description.lfWeight = FW_BOLD;
        runPanelFailureFont_ = CreateFontIndirectA(&description);
    }
    HDC dc = item.hDC;
    const int saved = SaveDC(dc);
    SelectObject(dc, runPanelFailureFont_);
    SetTextColor(dc, RGB(0xC0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    RECT area = item.rcItem;
    area.left += Scale(4);
    DrawTextA(dc, runPanelText_.c_str(), static_cast<int>(runPanelText_.size()), &area,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    RestoreDC(dc, saved);
}
