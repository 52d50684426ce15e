#include "ExtendedAttributes.posix.h"

#include <cerrno>
#include <cstring>
#include <sys/xattr.h>
#include <vector>

namespace {

// The attribute's value, or false when it cannot be read (it may change between the
// size query and the read; the size is asked again then).
bool ReadAttribute(const std::string& path, const char* name, std::vector<char>& value) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

} // namespace

void CopyExtendedAttributes(const std::string& from, int toFd) {
    std::vector<char> names;
    for (int attempt = 0; attempt < 3; ++attempt) {
        ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
        if (size <= 0)
            return; // none, or not supported here
        names.resize(static_cast<std::size_t>(size));
        size = ::listxattr(from.c_str(), names.data(), names.size());
        if (size >= 0) {
            names.resize(static_cast<std::size_t>(size));
            break;
        }
        if (errno != ERANGE)
            return;
        names.clear();
    }
    std::vector<char> value;
    // The list is a run of zero-terminated names.
    for (std::size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
        const char* name = &names[at];
        if (ReadAttribute(from, name, value))
            (void)::fsetxattr(toFd, name, value.data(), value.size(), 0);
    }
}
