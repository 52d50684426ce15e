#include "JobProcesses.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A descriptor that becomes readable when the child ends (-1 where the system has none).
// Called directly: the C library's declaration lacks C linkage for C++ callers.
int ProcessDescriptor(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// The state letter and process group of a process, from /proc/PID/stat. False when the
// process is gone.
bool StateAndGroup(const char* pid, char& state, long& group) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[512];
    ssize_t size = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (size <= 0)
        return false;
    text[size] = '\0';
    // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses.
    const char* afterName = std::strrchr(text, ')');
    long parent = 0;
    return afterName && std::sscanf(afterName + 1, " %c %ld %ld", &state, &parent, &group) == 3;
}

} // namespace

JobProcesses::JobProcesses(pid_t pid, RunClock::time_point started)
    : pid_(pid), exitNotice_(ProcessDescriptor(pid)), startTime_(started), endTime_(startTime_) {}

JobProcesses::~JobProcesses() {
    if (released_)
        return;
    SignalAll(SIGKILL);
    if (!ended_)
        Wait(0);
}

double JobProcesses::Seconds() const {
    return std::chrono::duration<double>(endTime_ - startTime_).count();
}

void JobProcesses::Wait(int options) {
    int status = 0;
    pid_t result;
    while ((result = ::waitpid(pid_, &status, options)) < 0 && errno == EINTR) {
    }
    if (result == 0)
        return; // still running
    ended_ = true;
    endTime_ = RunClock::now();
    exitNotice_.Reset();
    if (result != pid_)
        return;
    if (WIFSIGNALED(status)) {
        signal_ = WTERMSIG(status);
        exitStatus_ = 128 + signal_;
    } else if (WIFEXITED(status)) {
        exitStatus_ = WEXITSTATUS(status);
    }
}

void JobProcesses::SignalAll(int signal) const {
    // The group keeps its id while any member lives, even after the program is reaped.
    ::kill(-pid_, signal);
    if (!ended_)
        ::kill(pid_, signal);
}

bool JobProcesses::GroupHasLiveMembers() const {
    if (::kill(-pid_, 0) != 0 && errno == ESRCH)
        return false;
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return true;
    bool live = false;
    while (dirent* entry = ::readdir(processes)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        char state = 0;
        long group = 0;
        if (StateAndGroup(entry->d_name, state, group) && group == pid_ && state != 'Z' &&
            state != 'X') {
            live = true;
            break;
        }
    }
    ::closedir(processes);
    return live;
}
