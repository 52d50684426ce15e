#pragma once
// The signals that ask velbrask-run to stop (SIGINT, SIGTERM, SIGHUP, SIGQUIT): recorded
// by a handler, to be passed on to the job. SIGUSR1 and SIGUSR2 are recorded to be passed
// on to the job, which goes on running. SIGPIPE is ignored, so a reader that has gone
// shows as a failed write instead of ending velbrask-run silently.
//
// Once a stop signal has come (or the time limit has passed), a periodic alarm interrupts any write
// that waits for a reader, so that no blocked write can keep velbrask-run from acting on the
// signal.
#include <string>

// Installs the handlers. A stop signal that velbrask-run was started with ignored (as a
// shell does for background jobs or nohup) stays ignored.
void InstallStopSignals();

// The first stop signal received; 0 while none has come.
int ReceivedStopSignal();

// A user signal received since the last call, to be passed on to the job; 0 when none.
// Several of the same kind that come between two calls are passed on once.
int TakeSignalToPassOn();

// "signal 20 (SIGTSTP)" where the system names its signals, else "signal 20".
std::string SignalName(int signal);

// Sets a time limit from now (--timeout); the same alarm then interrupts waiting writes.
void SetTimeLimit(double seconds);
bool TimeLimitPassed();

// A stop signal has come or the time limit has passed.
bool StopDue();
