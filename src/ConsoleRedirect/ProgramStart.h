#pragma once
// Starting programs outside the console runner, the way the parameter-file editor and
// velbrask-run need: a command line split as a Windows C program splits its own, and a
// start that is not waited for, with no shell in between.
#include <string>
#include <vector>

// Splits `commandLine` into the arguments that the program receives, element 0 being
// the program name. Blanks and tabs separate. The program name ends at the first blank
// or tab outside double quotes; its quotes group and are dropped, backslashes are plain.
// In the other arguments double quotes group and are dropped; 2n backslashes before a
// quote give n backslashes and the quote groups, 2n+1 give n backslashes and a literal
// quote; other backslashes are plain; "" inside a quoted stretch gives one literal quote
// and the stretch goes on. Always returns at least one element (possibly empty).
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Starts a program and does not wait for it; it inherits the tool's current directory,
// environment and standard handles, and no other descriptor. The program is not a child
// of the tool once this returns, so it never stays behind as a zombie; in a tool that
// adopts orphans (ChildProcesses.posix.h) it becomes the tool's again, is known as started
// detached (no job's stop reaches it) and is reaped by the next run once it has ended.
// Returns 0 or an errno value (ENOENT for a program that does not exist).
int StartDetached(const std::string& commandLine);
