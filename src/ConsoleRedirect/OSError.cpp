#include "ConsoleRedirect.h"

#include "SystemErrorText.h"

#include <cstdio>

std::string OSErrorMessage(int errorCode) {
    if (errorCode == 0)
        return "OS 機能呼び出しの失敗";
    char head[64];
    std::snprintf(head, sizeof head, "システムエラー。コード：%d.\r\n", errorCode);
    std::string text = SystemErrorText(errorCode);
    // Trailing control characters, blanks and full stops are cut, as the message box
    // adds its own full stop.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
        text.pop_back();
    return head + text;
}

EOSError::EOSError(int errorCode)
    : std::runtime_error(OSErrorMessage(errorCode)), ErrorCode(errorCode) {}
