#include "CentredMessageBox.h"

#include "MessageWrap.h"

#include <map>

namespace {

// The whole screen that `reference` is on; the primary screen for none.
RECT ScreenOf(HWND reference) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromWindow(reference, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
}

// The box about to be shown on this thread: its screen's reference window and the hook
// that waits for its first activation. Boxes on one thread are shown one at a time, and
// a box shown from inside another box's loop sets up its own hook first.
struct PendingBox {
    HHOOK hook = nullptr;
    HWND reference = nullptr;
};
thread_local PendingBox pendingBox;

LRESULT CALLBACK CentreAtActivation(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK hook = pendingBox.hook;
    if (code == HCBT_ACTIVATE && hook != nullptr) {
        // Only the box's own first activation: unhooked before anything else is shown.
        UnhookWindowsHookEx(hook);
        pendingBox.hook = nullptr;
        CentreOnScreen(reinterpret_cast<HWND>(wParam), pendingBox.reference);
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

} // namespace

void CentreOnScreen(HWND window, HWND reference) {
    RECT box{};
    if (!GetWindowRect(window, &box))
        return;
    const RECT screen = ScreenOf(reference);
    const LONG width = box.right - box.left;
    const LONG height = box.bottom - box.top;
    const LONG left = screen.left + (screen.right - screen.left - width) / 2;
    const LONG top = screen.top + (screen.bottom - screen.top - height) / 2;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CentredMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    const PendingBox outer = pendingBox;
    pendingBox.reference = owner;
    pendingBox.hook = SetWindowsHookExA(WH_CBT, CentreAtActivation, nullptr, GetCurrentThreadId());
    const int result = MessageBoxA(owner, text, caption, type);
    // A box that failed to appear leaves its hook behind.
    if (pendingBox.hook != nullptr)
        UnhookWindowsHookEx(pendingBox.hook);
    pendingBox = outer;
    return result;
}

std::string WrapForScreen(HWND reference, const std::string& text) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HFONT font = CreateFontIndirectA(&metrics.lfMessageFont);
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    std::map<std::string, int> widths;
    const auto characterWidth = [dc, &widths](const std::string& character) {
        const auto known = widths.find(character);
        if (known != widths.end())
            return known->second;
        SIZE size{};
        GetTextExtentPoint32A(dc, character.data(), static_cast<int>(character.size()), &size);
        widths.emplace(character, size.cx);
        return static_cast<int>(size.cx);
    };
    const RECT screen = ScreenOf(reference);
    std::string wrapped = WrapMessageText(text, (screen.right - screen.left) / 2, characterWidth);
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return wrapped;
}
