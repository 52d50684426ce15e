/*
 * True only when stat succeeds on a regular file, so directories count as missing.
 */
#include "LinkTargets.h"

#include <sys/stat.h>

bool IsExistingFile(const std::string& fullName) {
    struct stat info {};
    return ::stat(fullName.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
