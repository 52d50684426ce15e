#pragma once
// The signals that ask velbrask-run to stop (SIGINT, SIGTERM, SIGHUP): recorded by a
// handler, to be passed on to the job. SIGPIPE is ignored, so a reader that has gone
// shows as a failed write instead of ending velbrask-run silently.
//
// Once a stop signal has come (or the time limit has passed), a periodic alarm interrupts any write
// that waits for a reader, so that no blocked write can keep velbrask-run from acting on the
// signal.

// Installs the handlers. A stop signal that velbrask-run was started with ignored (as a
// shell does for background jobs or nohup) stays ignored.
void InstallStopSignals();

// The first stop signal received; 0 while none has come.
int ReceivedStopSignal();

// Sets a time limit from now (--timeout); the same alarm then interrupts waiting writes.
void SetTimeLimit(double seconds);
bool TimeLimitPassed();

// A stop signal has come or the time limit has passed.
bool StopDue();
