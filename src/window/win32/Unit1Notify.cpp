// Screen readers and the end of a run: names where the controls' texts do not say what they
// are, the run panel's end announced, and a long run that ends in the background told by a
// balloon in the notification area and a flashing taskbar entry. When to tell is the
// logic's (WindowLogicNotify.cpp).
#include "Unit1.h"

#include <commctrl.h>

namespace {
// A status bar's parts are its accessible object's children 1 and 2.
constexpr LONG kCommandPart = 1;
constexpr LONG kRunPart = 2;
} // namespace

void TForm1::NameForScreenReaders() {
    accessibleNames_ = std::make_unique<AccessibleNames>();
    for (const ControlEntry& control : controls_) {
        // Fields take their names from the label right before them (the table's order).
        if (control.Description->AccessibleName)
            accessibleNames_->Name(control.Handle, control.Description->AccessibleName);
    }
    accessibleNames_->Name(statusBar_, kCommandPanelName, kCommandPart);
    accessibleNames_->Name(statusBar_, kRunPanelName, kRunPart);
}

bool TForm1::WindowActive() {
    return GetForegroundWindow() == window_;
}

void TForm1::AnnounceRunEnd(const std::string& text) {
    // The run panel is drawn by the window: its text reaches readers as its description.
    accessibleNames_->Describe(statusBar_, text, kRunPart);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, statusBar_, OBJID_CLIENT, kRunPart);
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, statusBar_, OBJID_CLIENT, kRunPart);
}

void TForm1::NotifyRunEnd(const std::string& text) {
    trayNotice_.Show(window_, text);
    // Until the window comes to the foreground.
    FLASHWINFO flash = {};
    flash.cbSize = sizeof flash;
    flash.hwnd = window_;
    flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
    FlashWindowEx(&flash);
}

void TForm1::BringForward() {
    if (IsIconic(window_))
        ShowWindow(window_, SW_RESTORE);
    SetForegroundWindow(window_);
}
