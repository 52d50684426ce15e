/*
 * Shows one notification balloon from a notification-area icon owned by a window, and removes the
 * icon when the balloon is clicked, times out, a new notice replaces it or the object goes. owner_
 * doubles as the flag that an icon exists.
 */
#include "TrayNotice.h"

#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

constexpr UINT kIconId = 1;

// `text` from the ANSI code page, cut to fit `size` wide characters with their end.
void CopyWide(wchar_t* target, std::size_t size, const std::string& text) {
    // Length -1 converts the terminator too; the call returns 0 when the whole text, terminator
    // included, does not fit.
    const int written =
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, target, static_cast<int>(size));
    if (written == 0) {
        // Too long: as much as fits.
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), target,
                            static_cast<int>(size - 1));
        // Converts size - 1 characters at most and terminates by hand: with szInfo's 256
        // characters, 255 text characters are kept.
        target[size - 1] = L'\0';
    }
}

// Only cbSize, hWnd and uID are filled in, which is what identifies the icon to Shell_NotifyIconW.
NOTIFYICONDATAW IconData(HWND owner) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = kIconId;
    return data;
}

} // namespace

bool TrayNotice::Show(HWND owner, const std::string& text) {
    // Removes any earlier icon, so at most one exists at a time.
    Remove();
    NOTIFYICONDATAW data = IconData(owner);
    data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE | NIF_INFO;
    data.uCallbackMessage = kTrayMessage;
    // Uses the owner class's small icon, else the stock application icon.
    data.hIcon = reinterpret_cast<HICON>(GetClassLongPtrW(owner, GCLP_HICONSM));
    if (!data.hIcon)
        data.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    std::wcscpy(data.szTip, L"Velbrask");
    std::wcscpy(data.szInfoTitle, L"Velbrask");
    CopyWide(data.szInfo, std::size(data.szInfo), text);
    data.dwInfoFlags = NIIF_INFO;
    if (!Shell_NotifyIconW(NIM_ADD, &data))
        return false;
    // Set only after a successful add, so a failed Show leaves Shown false.
    owner_ = owner;
    // Events in the message's low word, the icon's number in the high word.
    data.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconW(NIM_SETVERSION, &data);
    return true;
}

bool TrayNotice::Handle(WPARAM wParam, LPARAM lParam) {
    static_cast<void>(wParam);
    // With NOTIFYICON_VERSION_4 the event is in LOWORD(lParam); wParam carries no event.
    switch (LOWORD(lParam)) {
    case NIN_BALLOONUSERCLICK:
    case WM_LBUTTONUP:
    case NIN_SELECT:
        Remove();
        return true;
    // A timed-out balloon removes the icon but does not bring the owner forward.
    case NIN_BALLOONTIMEOUT:
        Remove();
        return false;
    default:
        return false;
    }
}

void TrayNotice::Remove() {
    if (!owner_)
        return;
    NOTIFYICONDATAW data = IconData(owner_);
    Shell_NotifyIconW(NIM_DELETE, &data);
    owner_ = nullptr;
}
