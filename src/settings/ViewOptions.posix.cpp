#include "ViewOptions.h"

#include <sys/stat.h>

ViewOptions DefaultViewOptions() {
    return ViewOptions{true};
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
