#pragma once
// Carrying a file's extended attributes (ACLs, labels, user attributes) over to the new
// file that replaces it.
#include <string>

// Copies every extended attribute of the file at `from` that the file system and the
// process's rights allow onto the open file `toFd`. Attributes that cannot be copied are
// left out; the file's contents do not depend on them.
void CopyExtendedAttributes(const std::string& from, int toFd);
