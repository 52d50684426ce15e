// Stop requests on Windows: Ctrl+C, Ctrl+Break and the console window's closing (or the
// user's logging off) reach a handler that the system runs on a thread of its own. They
// are recorded as the signals the C runtime names them by (SIGINT, SIGBREAK, SIGTERM), so
// that the exit code is 128 + that number as elsewhere. A write to a full pipe is not
// interrupted here (see OutputStream.windows.cpp).
#include "StopSignals.h"

#include "ConsoleRedirect.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <windows.h>

namespace {

std::atomic<int> receivedSignal{0};
bool haveTimeLimit = false;
std::chrono::steady_clock::time_point timeLimit;

int SignalFor(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        return SIGINT;
    case CTRL_BREAK_EVENT:
        return SIGBREAK;
    default:
        return SIGTERM; // the console closes, the user logs off, the system shuts down
    }
}

BOOL WINAPI OnConsoleControl(DWORD event) {
    int none = 0;
    receivedSignal.compare_exchange_strong(none, SignalFor(event));
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        // The process ends as soon as this returns: give the run the time to stop the job
        // and end velbrask-run itself, which ends this thread too.
        Sleep(kStopGraceMilliseconds + 1000);
    }
    return TRUE;
}

} // namespace

void InstallStopSignals() {
    // A process started with Ctrl+C ignored (as a console's background start does) gets
    // the flag that says so from its parent, and keeps ignoring it: the handler is then
    // not called for Ctrl+C.
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

int ReceivedStopSignal() {
    return receivedSignal.load();
}

void SetTimeLimit(double seconds) {
    haveTimeLimit = true;
    timeLimit = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(seconds));
}

bool TimeLimitPassed() {
    return haveTimeLimit && std::chrono::steady_clock::now() >= timeLimit;
}

bool StopDue() {
    return receivedSignal.load() != 0 || TimeLimitPassed();
}

int TakeSignalToPassOn() {
    return 0; // the console has no signals to pass on
}

std::string SignalName(int signal) {
    return "signal " + std::to_string(signal);
}
