#pragma once
// Finding a program file on POSIX systems as a Windows process start finds it (on
// Windows the system itself finds the program of a command line).
#include <string>

// Finds the program file for `name`: a name containing '/' is taken as it stands
// (relative to the current directory); a bare name is looked for in the current
// directory first, then in the folders of PATH. The file must be a regular file that
// may be executed. Returns 0 and sets `path`, or ENOENT (nothing found) or EACCES (only
// files that cannot be executed found).
int FindProgram(const std::string& name, std::string& path);
