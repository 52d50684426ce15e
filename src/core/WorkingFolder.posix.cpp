/*
 * Changes the current directory, returning errno on failure, and joins a relative folder to a
 * base; a leading slash marks a full name.
 */
#include "WorkingFolder.h"

#include <cerrno>
#include <unistd.h>

int ChangeCurrentFolder(const std::string& folder) {
    return ::chdir(folder.c_str()) == 0 ? 0 : errno;
}

std::string FolderAgainst(const std::string& base, const std::string& folder) {
    if (base.empty() || folder.empty() || folder.front() == '/')
        return folder;
    return base + folder;
}
