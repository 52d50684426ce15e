/*
 * Lists processes from /proc with their state, parent, group and start tick, and keeps two pid
 * sets under one mutex: pids a starter waits for itself and pids started detached. AdoptOrphans
 * makes this process a child subreaper and records the tick from which adopted children count.
 * ReapAdoptedChildren then reaps ended children of this process that started after that tick and
 * that no starter waits for, taking them off the detached set. Before any successful AdoptOrphans,
 * adoptingSince is 0, so no entry is skipped for its start tick.
 */
#include "ChildProcesses.posix.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::mutex registryLock;
std::set<pid_t> waitedFor;
std::set<pid_t> detached;
bool adopting = false;
unsigned long long adoptingSince = 0; // clock ticks after boot

// Gives false when the stat file cannot be opened or read (for example, the process has already
// gone) or does not parse.
bool ReadEntry(const char* pid, ProcessEntry& entry) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[1024];
    ssize_t size = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (size <= 0)
        return false;
    text[size] = '\0';
    // "pid (name) state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt
    // utime stime cutime cstime priority nice threads itrealvalue starttime ...": the name
    // may hold blanks and parentheses.
    const char* afterName = std::strrchr(text, ')');
    long parent = 0, group = 0;
    // Reads state, parent and group after the last ')', skips session through itrealvalue, and
    // takes starttime. Fewer than four converted fields count as unreadable.
    if (!afterName || std::sscanf(afterName + 1,
                                  " %c %ld %ld %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d "
                                  "%*d %*d %*d %*d %llu",
                                  &entry.State, &parent, &group, &entry.StartTicks) != 4)
        return false;
    entry.Pid = static_cast<pid_t>(std::atol(pid));
    entry.Parent = static_cast<pid_t>(parent);
    entry.Group = static_cast<pid_t>(group);
    return true;
}

// Boot time in clock ticks, the unit of starttime. For example, at 100 ticks a second, 5 s and
// 250000000 ns give 500 + 25 = 525.
unsigned long long TicksNow() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    return static_cast<unsigned long long>(now.tv_sec) *
               static_cast<unsigned long long>(perSecond) +
           static_cast<unsigned long long>(now.tv_nsec / (1000000000L / perSecond));
}

bool Contains(const std::set<pid_t>& pids, pid_t pid) {
    std::lock_guard<std::mutex> hold(registryLock);
    return pids.count(pid) != 0;
}

} // namespace

// Only names starting with 1 to 9 are process folders. A process that vanishes between readdir and
// the read is skipped. When /proc cannot be opened, the list is empty.
std::vector<ProcessEntry> ListProcesses() {
    std::vector<ProcessEntry> processes;
    DIR* folder = ::opendir("/proc");
    if (!folder)
        return processes;
    while (dirent* item = ::readdir(folder)) {
        ProcessEntry entry;
        if (item->d_name[0] >= '1' && item->d_name[0] <= '9' && ReadEntry(item->d_name, entry))
            processes.push_back(entry);
    }
    ::closedir(folder);
    return processes;
}

// 0 when the process's stat cannot be read.
unsigned long long ProcessStartTicks(pid_t pid) {
    ProcessEntry entry;
    return ReadEntry(std::to_string(pid).c_str(), entry) ? entry.StartTicks : 0;
}

// Returns at once after a successful call. When prctl fails, adopting stays false, so a later call
// tries again and moves adoptingSince forward.
void AdoptOrphans() {
    std::lock_guard<std::mutex> hold(registryLock);
    if (adopting)
        return;
    adopting = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    // A tick later than now: a child started in this very tick was started before.
    adoptingSince = TicksNow() + 1;
}

// Such a pid is left to its starter's own wait; reaping it here would take its exit status away.
void WaitedForByStarter(pid_t pid) {
    std::lock_guard<std::mutex> hold(registryLock);
    waitedFor.insert(pid);
}

void NoLongerWaitedFor(pid_t pid) {
    std::lock_guard<std::mutex> hold(registryLock);
    waitedFor.erase(pid);
}

bool IsWaitedForByStarter(pid_t pid) {
    return Contains(waitedFor, pid);
}

void StartedDetached(pid_t pid) {
    std::lock_guard<std::mutex> hold(registryLock);
    detached.insert(pid);
}

bool IsStartedDetached(pid_t pid) {
    return Contains(detached, pid);
}

// Skips entries that are not this process's children, that Running reports as running, that
// started before adoption began, or that a starter waits for. A WNOHANG wait that reaps the pid
// also drops it from the detached set.
void ReapAdoptedChildren(const std::vector<ProcessEntry>& processes) {
    const pid_t self = ::getpid();
    for (const ProcessEntry& entry : processes) {
        if (entry.Parent != self || entry.Running() || entry.StartTicks < adoptingSince ||
            IsWaitedForByStarter(entry.Pid))
            continue;
        if (::waitpid(entry.Pid, nullptr, WNOHANG) == entry.Pid) {
            std::lock_guard<std::mutex> hold(registryLock);
            detached.erase(entry.Pid);
        }
    }
}
