#include "Startup.h"

#include <cerrno>
#include <cstddef>
#include <unistd.h>

std::vector<std::string> CountedArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != nullptr && argv[i][0] != '\0')
            arguments.emplace_back(argv[i]);
    }
    return arguments;
}

std::string SettingsPathForArgument(const std::string& argument, const std::string& programFolder) {
    if (argument.find('/') != std::string::npos)
        return argument;
    return programFolder + argument;
}

std::string ProgramFilePath() {
    // readlink does not say whether it cut the name short, so grow until it fits.
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramFileFolder() {
    std::string path = ProgramFilePath();
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ChangeFileExtension(const std::string& path, const std::string& extension) {
    std::size_t nameStart = path.rfind('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return path + extension;
    return path.substr(0, dot) + extension;
}

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes in a UTF-8 character starting with `lead` (1 for a stray continuation byte).
std::size_t Utf8CharLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

std::string ApplicationTitle(const std::string& programPath) {
    std::size_t slash = programPath.rfind('/');
    std::string title = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    std::size_t dot = title.find('.');
    if (dot != std::string::npos)
        title.resize(dot);
    if (title.empty())
        return title;
    // The first character stays as it is, however many bytes it takes; the rest are
    // lowered. Only ASCII letters change, so no multibyte character is split.
    std::size_t first = Utf8CharLength(static_cast<unsigned char>(title[0]));
    for (std::size_t i = first; i < title.size(); ++i)
        title[i] = LowerAscii(title[i]);
    return title;
}
