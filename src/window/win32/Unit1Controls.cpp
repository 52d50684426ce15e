// The Win32 window as the window logic's controls: field texts as ANSI bytes, the radio
// groups and check boxes, the text boxes, the status bar's panels, focus and caption.
#include "Unit1.h"

#include <commctrl.h>

#include <algorithm>

namespace {

std::string WindowText(HWND control) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    const int length = GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(0, length)));
    return text;
}

} // namespace

TForm1::ControlEntry* TForm1::Find(const std::string& name) {
    for (ControlEntry& control : controls_) {
        if (name == control.Description->Name)
            return &control;
    }
    return nullptr;
}

const TForm1::ControlEntry* TForm1::Find(const std::string& name) const {
    return const_cast<TForm1*>(this)->Find(name);
}

const TForm1::ControlEntry* TForm1::EntryOf(HWND handle) const {
    if (!handle)
        return nullptr;
    for (const ControlEntry& control : controls_) {
        if (control.Handle == handle || control.Items[0] == handle || control.Items[1] == handle)
            return &control;
    }
    return nullptr;
}

TForm1::ControlEntry& TForm1::Holder(SettingKey key) {
    return *Find(SettingControl(key).Name);
}

std::string TForm1::GetText(SettingKey key) {
    return WindowText(Holder(key).Handle);
}

// As typing does: an equal text changes nothing; another raises the change event once.
void TForm1::SetText(SettingKey key, const std::string& value) {
    ControlEntry& field = Holder(key);
    if (WindowText(field.Handle) == value)
        return;
    suppressChange_ = true;
    SetWindowTextA(field.Handle, value.c_str());
    suppressChange_ = false;
    Raise(field.Description->Name, WindowEvent::Change);
}

int TForm1::GetInteger(SettingKey key) {
    return Holder(key).ItemIndex;
}

void TForm1::SetInteger(SettingKey key, std::int32_t value) {
    SelectItem(Holder(key), value < -1 ? -1 : value > 1 ? 1 : value);
}

// Selects item `index` (-1: none). An item that becomes selected raises the group's
// click event.
void TForm1::SelectItem(ControlEntry& group, int index) {
    const bool selected = index != -1 && index != group.ItemIndex;
    group.ItemIndex = index;
    for (int item = 0; item < 2; ++item) {
        SendMessageA(group.Items[item], BM_SETCHECK, item == index ? BST_CHECKED : BST_UNCHECKED,
                     0);
        // Tab enters the group at its selected item (the first when none is).
        const LONG_PTR style = GetWindowLongPtrA(group.Items[item], GWL_STYLE);
        const bool stop = item == std::max(0, index);
        SetWindowLongPtrA(group.Items[item], GWL_STYLE,
                          stop ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    }
    if (selected)
        Raise(group.Description->Name, WindowEvent::Click);
}

bool TForm1::GetFlag(SettingKey key) {
    return SendMessageA(Holder(key).Handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TForm1::SetFlag(SettingKey key, bool value) {
    SendMessageA(Holder(key).Handle, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TForm1::SetCaption(const std::string& caption) {
    SetWindowTextA(window_, caption.c_str());
}

std::string TForm1::InputText() {
    return WindowText(Control("Memo1"));
}

LiveOutputBox& TForm1::Box(OutputBox box) {
    return box == OutputBox::Output ? outputBox_ : errorBox_;
}

void TForm1::BeginLive(OutputBox box, std::shared_ptr<OutputCapture> capture) {
    Box(box).Begin(std::move(capture));
}

void TForm1::BeginDecoded(OutputBox box, std::shared_ptr<DecodedOutput> output) {
    Box(box).BeginDecoded(std::move(output));
}

void TForm1::LiveUpdate(OutputBox box) {
    Box(box).Update();
    AfterBoxUpdate();
}

void TForm1::EndLive(OutputBox box) {
    Box(box).End();
    AfterBoxUpdate();
}

void TForm1::SetStatusText(const std::string& text) {
    statusText_ = text;
    SendMessageA(statusBar_, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(statusText_.c_str()));
}

void TForm1::SetRunPanel(const std::string& text, bool failure) {
    runPanelText_ = text;
    runPanelFailure_ = failure;
    SetStatusParts();
    InvalidateRect(statusBar_, nullptr, TRUE);
}

void TForm1::SetStopEnabled(bool enabled) {
    HWND stop = Control("Button11");
    // A disabled control keeps no focus. The logic has already moved it where it was
    // before the run; this is the last resort.
    if (!enabled && GetFocus() == stop)
        SetFocus(Control("Button7"));
    EnableWindow(stop, enabled ? TRUE : FALSE);
}

std::string TForm1::FocusedControl() {
    HWND focus = GetFocus();
    // A large output shows in a view laid over its box: the focus there is the box's.
    for (const LiveOutputBox* box : {&outputBox_, &errorBox_}) {
        if (focus == box->FocusWindow())
            focus = box->Edit();
    }
    if (const std::string box = BoxShownBy(focus); !box.empty())
        return box;
    const ControlEntry* focused = EntryOf(focus);
    return focused ? focused->Description->Name : findBar_.NameOf(focus);
}

void TForm1::FocusButton(const std::string& name) {
    HWND button = Control(name);
    if (!button)
        return;
    for (const LiveOutputBox* box : {&outputBox_, &errorBox_}) {
        if (button == box->Edit())
            button = box->FocusWindow();
    }
    if (HWND shown = BoxWindow(name))
        button = shown;
    SetFocus(button);
    // The pattern's field comes with its text selected, to type over.
    if (findBar_.Holds(button) && name == "Edit7")
        SendMessageA(button, EM_SETSEL, 0, -1);
    // The focus frame shows at once, as after Tab, so Enter's target is seen.
    SendMessageA(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}
