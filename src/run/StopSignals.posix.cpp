/*
 * Handlers only set sig_atomic_t flags, which the run reads through ReceivedStopSignal,
 * TakeSignalToPassOn and StopDue. One POSIX timer sends SIGALRM to a handler that does nothing, so
 * its arrival makes a waiting system call fail with EINTR. The timer starts firing every 20 ms
 * when the first stop signal comes, or at the time limit and every 20 ms after it.
 * InstallStopSignals must run first, since it creates the timer and sets haveTimer, which the
 * other functions rely on.
 */
#include "StopSignals.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace {

// Holds the first stop signal; later ones do not replace it.
volatile std::sig_atomic_t receivedSignal = 0;
volatile std::sig_atomic_t pendingUser1 = 0;
volatile std::sig_atomic_t pendingUser2 = 0;
timer_t wakeUpTimer;
bool haveTimer = false;
bool haveTimeLimit = false;
std::chrono::steady_clock::time_point timeLimit;

// 20 ms, the same period as OutputStream's poll slice.
constexpr long kWakeUpNanoseconds = 20 * 1000 * 1000;

void OnStopSignal(int signal) {
    if (receivedSignal == 0)
        receivedSignal = signal;
    if (haveTimer) {
        // The first expiry comes after 20 ms, then one every 20 ms. This replaces any time-limit
        // setting of the timer.
        const itimerspec every{{0, kWakeUpNanoseconds}, {0, kWakeUpNanoseconds}};
        timer_settime(wakeUpTimer, 0, &every, nullptr);
    }
}

void OnSignalToPassOn(int signal) {
    // Any signal other than SIGUSR1 that reaches this handler marks SIGUSR2, the only other signal
    // installed with it.
    if (signal == SIGUSR1)
        pendingUser1 = 1;
    else
        pendingUser2 = 1;
}

// Its only work is to interrupt a waiting system call (the handlers do not restart them).
void OnWakeUp(int) {}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a waiting write returns with EINTR
    sigaction(signal, &action, nullptr);
}

bool IgnoredAtStart(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

} // namespace

void InstallStopSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    // The SIGALRM handler is installed before the timer exists, so no expiry can meet SIGALRM's
    // default action, which ends the process.
    Handle(SIGALRM, OnWakeUp);
    // Without a timer, stops and time limits set only flags, and no alarm interrupts a waiting
    // write.
    haveTimer = timer_create(CLOCK_MONOTONIC, &event, &wakeUpTimer) == 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        if (!IgnoredAtStart(signal))
            Handle(signal, OnStopSignal);
    }
    for (int signal : {SIGUSR1, SIGUSR2}) {
        if (!IgnoredAtStart(signal))
            Handle(signal, OnSignalToPassOn);
    }
}

int TakeSignalToPassOn() {
    // SIGUSR1 is checked first; when both are pending, the next call returns SIGUSR2.
    if (pendingUser1) {
        pendingUser1 = 0;
        return SIGUSR1;
    }
    if (pendingUser2) {
        pendingUser2 = 0;
        return SIGUSR2;
    }
    return 0;
}

int ReceivedStopSignal() {
    return receivedSignal;
}

std::string SignalName(int signal) {
    const char* name = sigabbrev_np(signal);
    // sigabbrev_np gives the name without its "SIG" prefix, or null for an unnamed number, so
    // SIGINT gives "signal 2 (SIGINT)".
    return "signal " + std::to_string(signal) + (name ? std::string(" (SIG") + name + ")" : "");
}

void SetTimeLimit(double seconds) {
    haveTimeLimit = true;
    timeLimit = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(seconds));
    // Skipped once a stop signal has come, since the timer is already firing every 20 ms.
    if (haveTimer && receivedSignal == 0) {
        // Splits the seconds into the timespec's parts: 2.5 gives 2 s and 500000000 ns.
        const double whole = std::floor(seconds);
        itimerspec at{{0, kWakeUpNanoseconds},
                      {static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)}};
        // An all-zero it_value would disarm the timer, so a limit of 0 becomes 1 ns and fires at
        // once.
        if (at.it_value.tv_sec == 0 && at.it_value.tv_nsec == 0)
            at.it_value.tv_nsec = 1;
        timer_settime(wakeUpTimer, 0, &at, nullptr);
    }
}

bool TimeLimitPassed() {
    return haveTimeLimit && std::chrono::steady_clock::now() >= timeLimit;
}

bool StopDue() {
    return receivedSignal != 0 || TimeLimitPassed();
}
