/*
 * Converts text in the system's ANSI code page to UTF-8 by way of UTF-16. Each Windows conversion
 * is called twice: once to get the length, then to fill a buffer of that length. Empty input gives
 * an empty string.
 */
#include "HistoryReport.h"

#include <windows.h>

std::string SystemTextToUtf8(const std::string& text) {
    if (text.empty())
        return {};
    // Bytes the code page cannot map become U+FFFD, as the conversion does by default.
    const int wideLength =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    // A failed or empty first conversion ends with an empty string, so no buffer is ever sized
    // from a negative length.
    if (wideLength <= 0)
        return {};
    std::wstring wide(std::size_t(wideLength), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), &wide[0], wideLength);
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    // When the UTF-8 length query fails, the result stays an empty string rather than a partly
    // filled buffer.
    std::string utf8(std::size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &utf8[0], length, nullptr,
                              nullptr);
    return utf8;
}
