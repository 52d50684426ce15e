#pragma once
// The process's current directory, changed through the system.
#include <string>

// Makes `folder` the current directory. 0 on success, else the system's error code (as
// EOSError takes it); the current directory then stays as it was.
int ChangeCurrentFolder(const std::string& folder);
