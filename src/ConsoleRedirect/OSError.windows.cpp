#include "ConsoleRedirect.h"

#include <cstdio>
#include <windows.h>

namespace {

// The system's message for an error code, from its message table in the ANSI code page.
std::string SystemText(int errorCode) {
    char buffer[256] = {};
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(errorCode), 0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, length);
    // Trailing control characters, blanks and full stops are cut, as the message box
    // adds its own full stop.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

} // namespace

std::string OSErrorMessage(int errorCode) {
    if (errorCode == 0)
        return "OS 機能呼び出しの失敗";
    char head[64];
    std::snprintf(head, sizeof head, "システムエラー。コード：%d.\r\n", errorCode);
    return head + SystemText(errorCode);
}

EOSError::EOSError(int errorCode)
    : std::runtime_error(OSErrorMessage(errorCode)), ErrorCode(errorCode) {}
