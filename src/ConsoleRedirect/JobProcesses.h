#pragma once
// The processes of one running job: the started program, which leads a process group of
// its own, and whatever it starts in that group. Stopping signals them all; a run that
// is abandoned (an exception leaving the runner) kills them all and reaps the program.
#include "Descriptor.h"

#include <chrono>
#include <sys/types.h>

using RunClock = std::chrono::steady_clock;

class JobProcesses {
  public:
    // `started`: taken just before the program was started, since it may already be
    // running by the time the start returns.
    JobProcesses(pid_t pid, RunClock::time_point started);
    ~JobProcesses();
    JobProcesses(const JobProcesses&) = delete;
    JobProcesses& operator=(const JobProcesses&) = delete;

    // The run has ended as it should: what the program left behind is not ours to end.
    void Release() { released_ = true; }

    bool Ended() const { return ended_; }
    // 128 + the signal for a program ended by a signal.
    int ExitStatus() const { return exitStatus_; }
    int Signal() const { return signal_; }
    // From the start to the moment the program was seen to end.
    double Seconds() const;
    RunClock::time_point EndTime() const { return endTime_; }

    // Readable once the program has ended; not open where the system has no process
    // descriptors, and then Wait(WNOHANG) is asked instead.
    const Descriptor& ExitNotice() const { return exitNotice_; }
    void Wait(int options);

    // Sends `signal` to the group, and to the program itself while it has not been waited
    // for (it may have left the group).
    void SignalAll(int signal) const;
    // Whether a process of the group still runs. Ended processes that nobody has reaped
    // yet (orphans waiting for the system's reaper) do not count.
    bool GroupHasLiveMembers() const;

  private:
    pid_t pid_;
    Descriptor exitNotice_;
    RunClock::time_point startTime_;
    RunClock::time_point endTime_;
    bool ended_ = false;
    bool released_ = false;
    int exitStatus_ = 0;
    int signal_ = 0;
};
