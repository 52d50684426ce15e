#include "WorkingFolder.h"

#include <cerrno>
#include <unistd.h>

int ChangeCurrentFolder(const std::string& folder) {
    return ::chdir(folder.c_str()) == 0 ? 0 : errno;
}
