#pragma once
// Makes a file this process holds open fail to read, for real and without privileges:
// each descriptor that holds a file in a given folder is replaced by one opened
// write-only on the same file, so that every later read through it fails (EBADF) while
// the holder goes on using the same descriptor number.
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

// The descriptors of this process that hold a file in `folder` (also one since deleted,
// or made without a name). Linux lists them in /proc/self/fd.
inline std::vector<int> DescriptorsInFolder(const std::string& folder) {
    std::vector<int> found;
    DIR* listing = ::opendir("/proc/self/fd");
    if (listing == nullptr)
        return found;
    while (dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        char target[4096];
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0 &&
            std::string(target, static_cast<std::size_t>(length)).rfind(folder + "/", 0) == 0)
            found.push_back(std::stoi(entry->d_name));
    }
    ::closedir(listing);
    return found;
}

// Makes the files held open in `folder` write-only for their holders; how many it made so.
inline std::size_t MakeHeldFilesUnreadable(const std::string& folder) {
    std::size_t made = 0;
    for (int held : DescriptorsInFolder(folder)) {
        const int writeOnly =
            ::open(("/proc/self/fd/" + std::to_string(held)).c_str(), O_WRONLY | O_CLOEXEC);
        if (writeOnly < 0)
            continue;
        if (::dup3(writeOnly, held, O_CLOEXEC) == held)
            ++made;
        ::close(writeOnly);
    }
    return made;
}
