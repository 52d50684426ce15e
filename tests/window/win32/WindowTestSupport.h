#pragma once
// What the window's tests share: a control's text, pumping the window's messages, keys
// through its pre-translation (with or without modifiers), and the window shown.
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "Unit1.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The menu of the menu bar named `name` in the table ("N2"), found by its place there.
inline HMENU MenuNamed(HWND window, const std::string& name) {
    const std::vector<MenuDescription>& menus = MainWindowMenus();
    for (std::size_t place = 0; place < menus.size(); ++place) {
        if (name == menus[place].Name)
            return GetSubMenu(GetMenu(window), static_cast<int>(place));
    }
    return nullptr;
}

// The place of the item named `item` in the menu named `menu` (separators count, as in
// the menu itself), or -1.
inline int MenuItemPlace(const std::string& menu, const std::string& item) {
    for (const MenuDescription& description : MainWindowMenus()) {
        if (menu != description.Name)
            continue;
        for (std::size_t place = 0; place < description.Items.size(); ++place) {
            if (description.Items[place].Name && item == description.Items[place].Name)
                return static_cast<int>(place);
        }
    }
    return -1;
}

inline std::string TextOf(HWND control) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Dispatches the pending messages as the window's own loop does, until `done` holds or
// `patience` has passed; whether it holds.
template <typename Condition>
bool PumpUntil(TForm1& form, Condition done,
               std::chrono::milliseconds patience = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        form.ProcessEvents();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

inline void Pump(TForm1& form) {
    PumpUntil(
        form, [] { return false; }, std::chrono::milliseconds(100));
}

// A key pressed on `control`, as the message loop meets it: through the window's
// pre-translation, else translated and dispatched. Whether the window took it itself.
inline bool PressKey(TForm1& form, HWND control, WPARAM key) {
    MSG message = {};
    message.hwnd = control;
    message.message = WM_KEYDOWN;
    message.wParam = key;
    message.lParam = 1;
    const bool taken = form.PreTranslateMessage(message);
    if (!taken) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    form.ProcessEvents();
    return taken;
}

// The modifier keys held while a key is pressed.
enum class Held { Control, Shift, ControlShift };

// A key pressed with Ctrl and/or Shift held, as the message loop meets it.
inline bool PressKeyWith(TForm1& form, HWND control, WPARAM key, Held held) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = held != Held::Shift ? 0x80 : 0;
    keys[VK_SHIFT] = held != Held::Control ? 0x80 : 0;
    SetKeyboardState(keys);
    const bool taken = PressKey(form, control, key);
    keys[VK_CONTROL] = 0;
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    return taken;
}

// A test of the main window, created and shown as the program shows it, its boxes and
// dialogs answered by a script.
class ShownWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form_ = std::make_unique<TForm1>(std::vector<std::string>{"velbrask.exe"}, dialogs_);
        form_->FormCreate();
        form_->Show();
        Pump(*form_);
    }
    HWND Control(const std::string& name) const { return form_->Control(name); }

    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};
