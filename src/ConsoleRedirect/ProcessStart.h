#pragma once
// Starting programs the way the console runner and the parameter-file editor need:
// a command line split as a Windows C program splits its own, the program found as a
// Windows process start finds it, and no shell in between.
#include "Descriptor.h"

#include <string>
#include <sys/types.h>
#include <vector>

// Splits `commandLine` into the arguments that the program receives, element 0 being
// the program name. Blanks and tabs separate. The program name ends at the first blank
// or tab outside double quotes; its quotes group and are dropped, backslashes are plain.
// In the other arguments double quotes group and are dropped; 2n backslashes before a
// quote give n backslashes and the quote groups, 2n+1 give n backslashes and a literal
// quote; other backslashes are plain; "" inside a quoted stretch gives one literal quote
// and the stretch goes on. Always returns at least one element (possibly empty).
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Finds the program file for `name`: a name containing '/' is taken as it stands
// (relative to the current directory); a bare name is looked for in the current
// directory first, then in the folders of PATH. The file must be a regular file that
// may be executed. Returns 0 and sets `path`, or ENOENT (nothing found) or EACCES (only
// files that cannot be executed found).
int FindProgram(const std::string& name, std::string& path);

// A started child whose standard input, output and error are pipes. The descriptors are
// the tool's ends: close-on-exec and nonblocking.
struct RedirectedChild {
    pid_t Pid = -1;
    Descriptor Input;  // write end of the child's standard input
    Descriptor Output; // read end of the child's standard output
    Descriptor Error;  // read end of the child's standard error
};

// Starts `commandLine` in the current directory with the tool's environment (PWD set to
// that directory), its standard handles on three new pipes and no other descriptor of the
// tool, as the leader of a new process group (its pid is the group's id), or with
// `newSession` of a new session. With `endWithCaller` the program is killed when the
// calling process dies, however it dies (for single-threaded callers only). Returns 0,
// or an errno value with no child started and no descriptor left open.
int StartRedirected(const std::string& commandLine, RedirectedChild& child, bool newSession = false,
                    bool endWithCaller = false);

// Starts a program and does not wait for it; it inherits the tool's current directory,
// environment and standard handles, and no other descriptor. The program is not a child
// of the tool once this returns, so it never stays behind as a zombie; in a tool that
// adopts orphans (ChildProcesses.h) it becomes the tool's again, is known as started
// detached (no job's stop reaches it) and is reaped by the next run once it has ended.
// Returns 0 or an errno value (ENOENT for a program that does not exist).
int StartDetached(const std::string& commandLine);
// The same with the arguments already split; element 0 names the program. (A separate
// name: a braced pair of texts would otherwise also fit std::string's iterator pair.)
int StartDetachedArguments(const std::vector<std::string>& arguments);
