#include "UserStateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    // A service or a cron job may run without HOME; the user database still knows.
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// Makes `path` and the folders above it that are missing, each 0700. An existing folder
// keeps the permissions its owner gave it.
int MakeFolders(const std::string& path) {
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

// Where the folder is, made or not; empty when no home folder is known.
std::string StateFolderPath(std::string* problem) {
    std::string base;
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative value is to be ignored: it would move with the current directory.
    if (state != nullptr && state[0] == '/') {
        base = state;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) {
            if (problem != nullptr)
                *problem = "no home folder is known (HOME is not set)";
            return {};
        }
        base = home + "/.local/state";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return (base == "/" ? "" : base) + "/velbrask";
}

} // namespace

std::string UserStateFolder(std::string* problem) {
    const std::string folder = StateFolderPath(problem);
    if (folder.empty())
        return folder;
    if (int error = MakeFolders(folder)) {
        if (problem != nullptr)
            *problem = folder + ": " + std::strerror(error);
        return {};
    }
    return folder;
}

std::string UserStateFile(const std::string& name, std::string* problem) {
    // Made where it can be; where not, writing the file fails and names it.
    UserStateFolder(problem);
    const std::string folder = StateFolderPath(nullptr);
    return folder.empty() ? folder : folder + "/" + name;
}
