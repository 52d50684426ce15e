#include "ConsoleRedirect.h"

#include <cstdio>
#include <cstring>

namespace {

// strerror_r has two signatures; the GNU one may return a static text instead of
// filling the buffer.
[[maybe_unused]] const char* ErrorText(int result, const char* buffer) {
    return result == 0 ? buffer : "";
}
[[maybe_unused]] const char* ErrorText(const char* result, const char*) {
    return result;
}

std::string SystemText(int errorCode) {
    char buffer[256] = {};
    std::string text = ErrorText(strerror_r(errorCode, buffer, sizeof buffer), buffer);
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
