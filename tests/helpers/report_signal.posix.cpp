// A job that catches SIGINT, SIGHUP and SIGTERM, and on the first that comes prints its
// name ("INT", "HUP" or "TERM") and a line break on standard output and ends with CODE.
// Prints "ready" and a line break on standard error once it catches them.
// Usage: helper_report_signal CODE
#include "WriteAll.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t caught = 0;

void Catch(int signal) {
    if (caught == 0)
        caught = signal;
}

const char* NameOf(int signal) {
    switch (signal) {
    case SIGINT:
        return "INT\n";
    case SIGHUP:
        return "HUP\n";
    default:
        return "TERM\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const int code = std::atoi(argv[1]);
    sigset_t stopSignals, previous;
    sigemptyset(&stopSignals);
    for (int signal : {SIGINT, SIGHUP, SIGTERM}) {
        struct sigaction action {};
        action.sa_handler = Catch;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
        sigaddset(&stopSignals, signal);
    }
    // Blocked until sigsuspend waits, so that no signal slips in between the look at
    // `caught` and the wait.
    sigprocmask(SIG_BLOCK, &stopSignals, &previous);
    const char ready[] = "ready\n";
    WriteAll(STDERR_FILENO, ready, sizeof ready - 1);
    while (caught == 0)
        sigsuspend(&previous);
    const char* name = NameOf(caught);
    WriteAll(STDOUT_FILENO, name, std::strlen(name));
    return code;
}
