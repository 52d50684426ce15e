#include "JobProcesses.posix.h"

#include "ChildProcesses.posix.h"

#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How long an abandoned job's killed processes are waited for: SIGKILL ends them at once
// unless the machine is very busy.
constexpr int kReapRounds = 500;
constexpr useconds_t kReapRoundMicroseconds = 2000;

// A descriptor that becomes readable when the child ends (-1 where the system has none).
// Called directly: the C library's declaration lacks C linkage for C++ callers.
int ProcessDescriptor(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

} // namespace

JobProcesses::JobProcesses(pid_t pid, RunClock::time_point started)
    : pid_(pid), exitNotice_(ProcessDescriptor(pid)), startTime_(started), endTime_(startTime_),
      startTicks_(ProcessStartTicks(pid)) {
    WaitedForByStarter(pid_);
}

JobProcesses::~JobProcesses() {
    if (!released_) {
        SignalAll(SIGKILL);
        if (!ended_)
            Wait(0);
        // The job's other processes, killed with the program, come to this process once
        // the program is gone: reap them as they end, rather than leave them as zombies
        // until the next run.
        for (int round = 0; round < kReapRounds && HasLiveProcesses(); ++round)
            ::usleep(kReapRoundMicroseconds);
        ReapAdoptedChildren(ListProcesses());
    }
    if (!ended_)
        NoLongerWaitedFor(pid_); // a program that even SIGKILL has not ended yet
}

void JobProcesses::Release() {
    released_ = true;
}

double JobProcesses::Seconds() const {
    return std::chrono::duration<double>(endTime_ - startTime_).count();
}

void JobProcesses::Wait(int options) {
    int status = 0;
    pid_t result;
    while ((result = ::waitpid(pid_, &status, options | WUNTRACED | WCONTINUED)) < 0 &&
           errno == EINTR) {
    }
    if (result == 0)
        return; // still running
    if (result == pid_ && (WIFSTOPPED(status) || WIFCONTINUED(status))) {
        stoppedBy_ = WIFSTOPPED(status) ? WSTOPSIG(status) : 0;
        return;
    }
    ended_ = true;
    stoppedBy_ = 0;
    endTime_ = RunClock::now();
    exitNotice_.Reset();
    NoLongerWaitedFor(pid_);
    if (result != pid_)
        return;
    if (WIFSIGNALED(status)) {
        signal_ = WTERMSIG(status);
        exitStatus_ = 128 + signal_;
    } else if (WIFEXITED(status)) {
        exitStatus_ = WEXITSTATUS(status);
    }
}

std::map<pid_t, pid_t> JobProcesses::LiveProcesses() {
    const std::vector<ProcessEntry> processes = ListProcesses();
    ReapAdoptedChildren(processes);
    const pid_t self = ::getpid();
    std::set<pid_t> job;
    for (const ProcessEntry& entry : processes) {
        // The group keeps its id while any member lives, even after the program is reaped.
        // A process whose parent is this tool and that the job's time could have started,
        // which no starter waits for and that was not started detached, was left by a job.
        const bool adopted = entry.Parent == self && entry.StartTicks >= startTicks_ &&
                             !IsWaitedForByStarter(entry.Pid) && !IsStartedDetached(entry.Pid);
        if ((entry.Pid == pid_ && !ended_) || entry.Group == pid_ || adopted)
            job.insert(entry.Pid);
    }
    // What those started and still keep below them, in whatever group.
    for (bool grown = true; grown;) {
        grown = false;
        for (const ProcessEntry& entry : processes) {
            if (job.count(entry.Parent) && !job.count(entry.Pid) && !IsStartedDetached(entry.Pid)) {
                job.insert(entry.Pid);
                grown = true;
            }
        }
    }
    std::map<pid_t, pid_t> live;
    for (const ProcessEntry& entry : processes) {
        if (entry.Running() && job.count(entry.Pid))
            live[entry.Pid] = entry.Group;
    }
    return live;
}

void JobProcesses::SignalAll(int signal) {
    if (signal != lastSignal_) {
        lastSignal_ = signal;
        signalled_.clear();
    }
    const bool continueAfter = signal != SIGKILL && signal != SIGCONT;
    const bool first = signalled_.empty();
    if (first) {
        // The whole group at once: none of it can start another process unsignalled.
        ::kill(-pid_, signal);
        if (continueAfter)
            ::kill(-pid_, SIGCONT);
    }
    for (const auto& [pid, group] : LiveProcesses()) {
        if (!signalled_.insert(pid).second || (first && group == pid_))
            continue;
        ::kill(pid, signal);
        if (continueAfter)
            ::kill(pid, SIGCONT);
    }
}

void JobProcesses::PassOn(int signal) const {
    ::kill(-pid_, signal);
    if (!ended_ && ::getpgid(pid_) != pid_)
        ::kill(pid_, signal); // the program has left its group
}

bool JobProcesses::HasLiveProcesses() {
    return !LiveProcesses().empty();
}
