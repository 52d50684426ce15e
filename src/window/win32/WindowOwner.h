#pragma once
// The object a window belongs to: the one given as CreateWindowEx's last argument, kept in
// the window's user data from WM_NCCREATE to WM_NCDESTROY, with its `handle` member set to
// the window meanwhile. A window procedure hands it each message; null before and at the
// end (WM_NCDESTROY clears both), when the message goes to DefWindowProc.
#include <windows.h>

template <class Owner>
Owner* WindowOwner(HWND window, UINT message, LPARAM lParam, HWND Owner::*handle) {
    if (message == WM_NCCREATE) {
        auto* created =
            static_cast<Owner*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        created->*handle = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (owner && message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        owner->*handle = nullptr;
        return nullptr;
    }
    return owner;
}
