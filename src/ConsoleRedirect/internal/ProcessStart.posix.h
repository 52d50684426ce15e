#pragma once
// The runner's own starts on POSIX systems: a child on three pipes, and a detached start
// of arguments already split, with no shell in between (ProgramStart.h and
// FindProgram.posix.h say how a command line is split and a program found).
#include "ConsoleRedirect.h"
#include "Descriptor.posix.h"
#include "FindProgram.posix.h"
#include "ProgramStart.h"

#include <string>
#include <sys/types.h>
#include <vector>

// A started child whose standard input, output and error are pipes. The descriptors are
// the tool's ends: close-on-exec and nonblocking.
struct RedirectedChild {
    pid_t Pid = -1;
    Descriptor Input;  // write end of the child's standard input
    Descriptor Output; // read end of the child's standard output
    Descriptor Error;  // read end of the child's standard error
};

// Starts `commandLine` in the current directory with the tool's environment (PWD set to
// that directory, then changed as `environment` says), its standard handles on three new pipes and
// no other descriptor of the tool, as the leader of a new process group (its pid is the group's
// id), or with `newSession` of a new session. With `endWithCaller` the program is killed when the
// calling process dies, however it dies (for single-threaded callers only). Returns 0,
// or an errno value with no child started and no descriptor left open.
int StartRedirected(const std::string& commandLine, RedirectedChild& child, bool newSession = false,
                    bool endWithCaller = false,
                    const std::vector<EnvironmentChange>& environment = {});

// StartDetached with the arguments already split; element 0 names the program. (A separate
// name: a braced pair of texts would otherwise also fit std::string's iterator pair.)
int StartDetachedArguments(const std::vector<std::string>& arguments);
