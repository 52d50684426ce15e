#pragma once
// What the window's tests share: a control's text, pumping the window's messages, and keys through
// its pre-translation.
#include "TestSupport.h"
#include "Unit1.h"

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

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
