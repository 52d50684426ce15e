#include "ViewOptions.h"
#include "InPlaceReplace.posix.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : std::string();
}
} // namespace

ViewOptions DefaultViewOptions() {
    return ViewOptions{true};
}

std::string ViewStateFolder() {
    return StateFolderFor(Environment("XDG_STATE_HOME"), Environment("HOME"));
}

std::string ViewStatePath() {
    const std::string folder = ViewStateFolder();
    return folder.empty() ? folder : folder + "/view.ini";
}

bool MakeFoldersFor(const std::string& path) {
    const std::size_t last = path.rfind('/');
    if (last == std::string::npos || last == 0)
        return true;
    // Each folder on the way, from the top; those that exist refuse, and only the last
    // one's presence counts.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos && slash <= last;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    struct stat info {};
    return ::stat(path.substr(0, last).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
