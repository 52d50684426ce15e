#include "SystemErrorText.h"

#include <windows.h>

// The system's message for an error code, from its message table in the ANSI code page.
std::string SystemErrorText(int errorCode) {
    char buffer[256] = {};
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(errorCode), 0, buffer, sizeof buffer, nullptr);
    return std::string(buffer, length);
}
