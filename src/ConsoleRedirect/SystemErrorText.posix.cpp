#include "SystemErrorText.h"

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

} // namespace

std::string SystemErrorText(int errorCode) {
    char buffer[256] = {};
    return ErrorText(strerror_r(errorCode, buffer, sizeof buffer), buffer);
}
