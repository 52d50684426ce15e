#include "ConsoleRedirect.h"
#include "Translate.h"

#include "SystemErrorText.h"

#include <cstdio>

std::string OSErrorMessage(int errorCode) {
    if (errorCode == 0)
        return VT_("OS 機能呼び出しの失敗");
    const std::string head =
        Substitute(VT_("システムエラー。コード：%1."), {std::to_string(errorCode)}) + "\r\n";
    std::string text = SystemErrorText(errorCode);
    // Trailing control characters, blanks and full stops are cut, as the message box
    // adds its own full stop.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
        text.pop_back();
    return head + text;
}

EOSError::EOSError(int errorCode)
    : std::runtime_error(OSErrorMessage(errorCode)), ErrorCode(errorCode) {}
