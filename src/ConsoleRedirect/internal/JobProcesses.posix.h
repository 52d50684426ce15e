#pragma once
// The processes of one running job: the started program, which leads a process group of
// its own, whatever it starts in that group, and whatever it starts and leaves (another
// group or session, a double fork): the tool adopts those (ChildProcesses.h). Stopping
// signals them all; a run that is abandoned (an exception leaving the runner) kills them
// all and reaps the program.
#include "Descriptor.posix.h"

#include <chrono>
#include <map>
#include <set>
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
    void Release();

    bool Ended() const { return ended_; }
    // 128 + the signal for a program ended by a signal.
    int ExitStatus() const { return exitStatus_; }
    int Signal() const { return signal_; }
    // From the start to the moment the program was seen to end.
    double Seconds() const;
    RunClock::time_point EndTime() const { return endTime_; }
    // The signal that has stopped (suspended) the program; 0 while it is not stopped.
    int StoppedBy() const { return stoppedBy_; }

    // Readable once the program has ended; not open where the system has no process
    // descriptors, and then Wait(WNOHANG) is asked instead.
    const Descriptor& ExitNotice() const { return exitNotice_; }
    // Waits (with waitpid's `options`) for the program to end, stop or continue.
    void Wait(int options);

    // Sends `signal` to every process of the job that has not had it yet (those started
    // or adopted since the last call get it now). A stopped process is continued after
    // any other signal, so that it can act on it.
    void SignalAll(int signal);
    // Sends `signal` to the program's group (and to the program if it has left it).
    void PassOn(int signal) const;
    // Whether a process of the job still runs. Reaps the adopted ones that have ended.
    bool HasLiveProcesses();

  private:
    // Process id to group id.
    std::map<pid_t, pid_t> LiveProcesses();

    pid_t pid_;
    Descriptor exitNotice_;
    RunClock::time_point startTime_;
    RunClock::time_point endTime_;
    unsigned long long startTicks_ = 0;
    bool ended_ = false;
    bool released_ = false;
    int exitStatus_ = 0;
    int signal_ = 0;
    int stoppedBy_ = 0;
    int lastSignal_ = 0;
    std::set<pid_t> signalled_; // those that have had lastSignal_
};
