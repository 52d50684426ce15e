#include "QuietThread.h"

// Windows delivers console events on a thread of their own; nothing to hold back here.
std::thread StartQuietThread(std::function<void()> work) {
    return std::thread(std::move(work));
}
