#include "WorkingFolder.h"

#include <windows.h>

int ChangeCurrentFolder(const std::string& folder) {
    if (SetCurrentDirectoryA(folder.c_str()))
        return 0;
    // Some failures leave no code; the message then reads as an unexplained failure.
    return static_cast<int>(GetLastError());
}
