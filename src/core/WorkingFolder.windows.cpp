#include "WorkingFolder.h"

#include <cstddef>
#include <windows.h>

int ChangeCurrentFolder(const std::string& folder) {
    if (SetCurrentDirectoryA(folder.c_str()))
        return 0;
    // Some failures leave no code; the message then reads as an unexplained failure.
    return static_cast<int>(GetLastError());
}

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

char UpperLetter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The root part of a full name: "C:" or "\\server\share".
std::string RootOf(const std::string& name) {
    if (name.size() >= 2 && name[1] == ':')
        return name.substr(0, 2);
    if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) {
        std::size_t separators = 0;
        for (std::size_t pos = 2; pos < name.size(); ++pos) {
            if (IsSeparator(name[pos]) && ++separators == 2)
                return name.substr(0, pos);
        }
        return name;
    }
    return {};
}

} // namespace

std::string FolderAgainst(const std::string& base, const std::string& folder) {
    if (base.empty() || folder.empty())
        return folder;
    const bool hasDrive = folder.size() >= 2 && folder[1] == ':';
    if (hasDrive) {
        if (folder.size() >= 3 && IsSeparator(folder[2]))
            return folder; // C:\work
        // C:work is taken in the current folder of drive C: the base's, when it is on C.
        const bool sameDrive =
            base.size() >= 2 && base[1] == ':' && UpperLetter(base[0]) == UpperLetter(folder[0]);
        return sameDrive ? base + folder.substr(2) : folder;
    }
    if (IsSeparator(folder[0])) {
        if (folder.size() >= 2 && IsSeparator(folder[1]))
            return folder;            // \\server\share
        return RootOf(base) + folder; // \work: the base's drive
    }
    return base + folder;
}
