// Path rules of the machine the program runs on: POSIX names, taken lexically.
#include "PathRules.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

PathStyle HostPathStyle() {
    return PathStyle::Posix;
}

std::string CurrentDirectory() {
    // No fixed limit: the buffer grows until the whole directory fits.
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string ExpandPath(const std::string& name) {
    return ExpandPath(name, HostPathStyle(), CurrentDirectory());
}
