#pragma once
// The tool's view of the processes below it. The tool is a child subreaper: a process
// that a job's program started and then left (a double fork, setsid) becomes the tool's
// child instead of the system's, so a stop can still reach it. Such adopted processes are
// told apart from children that their starter waits for itself (a job's program, the
// short-lived middle of a detached start), which are registered here and never reaped by
// anyone else; programs started detached are registered too, so that no job's stop ends
// them, and are reaped like every other adopted process once they end.
#include <sys/types.h>
#include <vector>

// One process as the system lists it.
struct ProcessEntry {
    pid_t Pid = 0;
    pid_t Parent = 0;
    pid_t Group = 0;
    char State = 0;
    unsigned long long StartTicks = 0; // clock ticks after boot
    bool Running() const { return State != 'Z' && State != 'X'; }
};

// Every process that can be seen now.
std::vector<ProcessEntry> ListProcesses();
// The start of process `pid` in clock ticks after boot; 0 when it is gone.
unsigned long long ProcessStartTicks(pid_t pid);

// Makes this process a child subreaper (once; later calls do nothing).
void AdoptOrphans();

// A child that its starter waits for by its own id, from its start to its wait.
void WaitedForByStarter(pid_t pid);
void NoLongerWaitedFor(pid_t pid);
bool IsWaitedForByStarter(pid_t pid);

// A program started detached: no job's stop reaches it.
void StartedDetached(pid_t pid);
bool IsStartedDetached(pid_t pid);

// Reaps the ended children that nobody waits for by their id: adopted processes of jobs
// and of detached starts. Children older than the adoption began are left to their
// starter (a caller may wait for a child it started before its first run).
void ReapAdoptedChildren(const std::vector<ProcessEntry>& processes);
