#include "ViewOptions.h"

#include <windows.h>

ViewOptions DefaultViewOptions() {
    return ViewOptions{false};
}

bool MakeFoldersFor(const std::string& path) {
    const std::size_t last = path.find_last_of("\\/");
    if (last == std::string::npos)
        return true;
    // Each folder on the way, from the top; those that exist (or are a drive's or a
    // share's root) refuse, and only the last one's presence counts.
    for (std::size_t slash = path.find_first_of("\\/", 1);
         slash != std::string::npos && slash <= last; slash = path.find_first_of("\\/", slash + 1))
        CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
    const DWORD attributes = GetFileAttributesA(path.substr(0, last).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
