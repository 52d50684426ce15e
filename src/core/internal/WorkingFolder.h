#pragma once
// The process's current directory, changed through the system.
#include <string>

// Makes `folder` the current directory. 0 on success, else the system's error code (as
// EOSError takes it); the current directory then stays as it was.
int ChangeCurrentFolder(const std::string& folder);

// `folder` as the system would take it with `base` as the current directory: a full
// name as it stands, a relative one joined to `base` (which ends in the separator). An
// empty `base` leaves every name as it stands.
std::string FolderAgainst(const std::string& base, const std::string& folder);
