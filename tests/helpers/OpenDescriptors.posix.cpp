// The descriptors a helper holds, as the system lists them.
#include "OpenDescriptors.h"
#include "WriteAll.h"

#include <dirent.h>
#include <set>
#include <string>

void ListDescriptors() {
    DIR* folder = ::opendir("/proc/self/fd");
    // Exit code 5 tells the test that the list could not be read, apart from WriteAll's 4.
    if (!folder)
        std::exit(5);
    std::set<int> open;
    while (dirent* entry = ::readdir(folder)) {
        // Skips the "." and ".." entries; every other name in this folder is a descriptor number.
        if (entry->d_name[0] != '.')
            open.insert(std::stoi(entry->d_name));
    }
    // The open listing holds a descriptor of its own, so it is dropped: the output reads "0 1 2",
    // not "0 1 2 3".
    open.erase(::dirfd(folder));
    ::closedir(folder);
    std::string text;
    for (int fd : open)
        text += (text.empty() ? "" : " ") + std::to_string(fd);
    WriteAll(STDOUT_FILENO, text.data(), text.size());
}
