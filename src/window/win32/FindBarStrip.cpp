// The find bar's strip: its controls from the description, placed in one row whose
// stretching control takes the width the box has beyond the described one.
#include "FindBarStrip.h"

#include <algorithm>
#include <cstring>

namespace {

// Design pixels at 96 DPI scaled to `dpi`, rounded by MulDiv: 20 at 144 DPI gives 30.
int Scaled(int pixels, int dpi) {
    return MulDiv(pixels, dpi, 96);
}

} // namespace

void FindBarStrip::Create(HWND parent, int firstId, Raise raise) {
    raise_ = std::move(raise);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const FindBarDescription& bar = FindBar();
    int id = firstId;
    for (const ControlDescription& description : bar.Controls) {
        // Every control but a label takes Tab and starts a group. The label case replaces the
        // whole style, so Tab skips it.
        DWORD style = WS_CHILD | WS_TABSTOP | WS_GROUP;
        DWORD extendedStyle = 0;
        const char* windowClass = "BUTTON";
        switch (description.Kind) {
        case ControlKind::Edit:
            windowClass = "EDIT";
            style |= ES_AUTOHSCROLL;
            extendedStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Label:
            windowClass = "STATIC";
            style = WS_CHILD | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS;
            break;
        case ControlKind::CheckBox:
            style |= BS_AUTOCHECKBOX;
            break;
        // Any kind not listed above becomes a push button.
        default:
            style |= BS_PUSHBUTTON;
            break;
        }
        // Created with zero size and without WS_VISIBLE, so each control stays hidden until Show
        // places it. Ids count up from firstId in description order, and OnCommand matches them
        // back through GetDlgCtrlID.
        HWND control =
            CreateWindowExA(extendedStyle, windowClass, description.Text, style, 0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        // The entry points into FindBar()'s control list, so that list must stay where it is while
        // the strip is in use.
        controls_.push_back({&description, control});
    }
}

bool FindBarStrip::OnCommand(int id, int code) {
    for (const Entry& control : controls_) {
        if (GetDlgCtrlID(control.Handle) != id)
            continue;
        const ControlKind kind = control.Description->Kind;
        if (kind == ControlKind::Edit && code == EN_CHANGE)
            raise_(control.Description->Name, WindowEvent::Change);
        if ((kind == ControlKind::Button || kind == ControlKind::CheckBox) && code == BN_CLICKED)
            raise_(control.Description->Name, WindowEvent::Click);
        // A notification from one of the strip's controls is claimed even when its code is not
        // forwarded, such as an edit's EN_SETFOCUS.
        return true;
    }
    return false;
}

const FindBarStrip::Entry* FindBarStrip::Find(const std::string& name) const {
    for (const Entry& control : controls_) {
        if (name == control.Description->Name)
            return &control;
    }
    return nullptr;
}

HWND FindBarStrip::Control(const std::string& name) const {
    const Entry* control = Find(name);
    return control ? control->Handle : nullptr;
}

std::string FindBarStrip::NameOf(HWND control) const {
    for (const Entry& entry : controls_) {
        // A null handle never matches, so Holds(nullptr) is false even when a control's creation
        // gave nullptr.
        if (control && entry.Handle == control)
            return entry.Description->Name;
    }
    return {};
}

std::string FindBarStrip::Text(const std::string& name) const {
    HWND control = Control(name);
    if (!control)
        return {};
    // The buffer has room for the text and its NUL. The copied length then trims the string, and
    // std::max keeps it from going below zero.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        std::max(0, GetWindowTextA(control, text.data(), static_cast<int>(text.size())))));
    return text;
}

bool FindBarStrip::Checked(const std::string& name) const {
    HWND control = Control(name);
    return control && SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void FindBarStrip::SetChecked(const std::string& name, bool checked) {
    if (HWND control = Control(name))
        SendMessageA(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void FindBarStrip::SetStatus(const std::string& text, bool error) {
    status_ = text;
    error_ = error;
    // The control named Stretch shows the status. Text and flag are kept even without such a
    // control, and the repaint lets Colour apply the new colour.
    if (HWND label = Control(FindBar().Stretch)) {
        SetWindowTextA(label, text.c_str());
        InvalidateRect(label, nullptr, TRUE);
    }
}

int FindBarStrip::Height(int dpi) const {
    return Scaled(FindBar().Height, dpi);
}

void FindBarStrip::Show(const RECT& area, int dpi, HWND before) {
    const FindBarDescription& bar = FindBar();
    // How much wider the area is than the design at this DPI, negative when narrower. A design
    // width of 400 at 96 DPI in a 600-pixel area gives 200.
    const int extra = static_cast<int>(area.right - area.left) - Scaled(bar.DesignWidth, dpi);
    int stretchRight = 0;
    // The stretching control's right edge in design units. Controls that start at or beyond it
    // move right by `extra`, and those before it stay put.
    for (const Entry& control : controls_) {
        if (std::strcmp(control.Description->Name, bar.Stretch) == 0)
            stretchRight = control.Description->Left + control.Description->Width;
    }
    HWND after = before;
    for (const Entry& control : controls_) {
        const ControlDescription& description = *control.Description;
        int left = Scaled(description.Left, dpi);
        // The width is taken between scaled edges, so neighbouring controls stay flush after
        // rounding.
        int width = Scaled(description.Left + description.Width, dpi) - left;
        if (std::strcmp(description.Name, bar.Stretch) == 0)
            width = std::max(0, width + extra);
        else if (description.Left >= stretchRight)
            left += extra;
        const int top = Scaled(description.Top, dpi);
        const int height = Scaled(description.Top + description.Height, dpi) - top;
        // Each control goes right after the one before it in Z order, which is also the tab order,
        // starting after `before`.
        SetWindowPos(control.Handle, after, area.left + left, area.top + top, width, height,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        after = control.Handle;
    }
    shown_ = true;
}

void FindBarStrip::Hide() {
    // Nothing to do when already hidden. Only Show sets shown_.
    if (!shown_)
        return;
    shown_ = false;
    for (const Entry& control : controls_)
        ShowWindow(control.Handle, SW_HIDE);
}

void FindBarStrip::SetFonts(const std::function<HFONT(const FontStyle&)>& fontOf) {
    for (const Entry& control : controls_)
        SendMessageA(control.Handle, WM_SETFONT,
                     reinterpret_cast<WPARAM>(fontOf(control.Description->Font)), TRUE);
}

void FindBarStrip::AddTips(const std::function<void(HWND, const char*)>& addTip) const {
    for (const Entry& control : controls_) {
        if (control.Description->Tip)
            addTip(control.Handle, control.Description->Tip);
    }
}

HBRUSH FindBarStrip::Colour(HWND control, HDC dc) const {
    // A colour is given only for the status control while the status is an error. Otherwise
    // nullptr is returned for the caller to fall back on.
    if (!error_ || control != Control(FindBar().Stretch))
        return nullptr;
    SetTextColor(dc, RGB(0xC0, 0, 0));
    // The background matches the button face, and the brush returned is a system brush, which is
    // not to be deleted.
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}
