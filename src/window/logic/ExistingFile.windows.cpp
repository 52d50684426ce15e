/*
 * True when the path's attributes can be read and it is not a directory.
 */
#include "LinkTargets.h"

#include <windows.h>

bool IsExistingFile(const std::string& fullName) {
    const DWORD attributes = GetFileAttributesA(fullName.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
