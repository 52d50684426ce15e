#include "QuietThread.h"

#include <csignal>
#include <pthread.h>

std::thread StartQuietThread(std::function<void()> work) {
    // The new thread starts with the mask of the one that makes it.
    sigset_t all, old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        std::thread thread(std::move(work));
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        return thread;
    } catch (...) {
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        throw;
    }
}
