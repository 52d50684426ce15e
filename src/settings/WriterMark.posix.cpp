#include "WriterMark.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unistd.h>

namespace {

// The start time (in clock ticks since boot) from /proc/<id>/stat, or 0 when there is no
// such process. The fields after the command name, which may hold anything, are counted
// from its closing parenthesis: the start time is the 20th of them.
unsigned long long StartOf(unsigned long process) {
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = text.rfind(')');
    if (at == std::string::npos)
        return 0;
    for (int field = 0; field < 20; ++field) {
        at = text.find(' ', at + 1);
        if (at == std::string::npos)
            return 0;
    }
    return std::strtoull(text.c_str() + at + 1, nullptr, 10);
}

} // namespace

WriterMark ThisWriter() {
    // Kept per process id: a child made by fork is a writer of its own.
    static std::mutex lock;
    static WriterMark mark;
    std::lock_guard<std::mutex> guard(lock);
    const unsigned long process = static_cast<unsigned long>(::getpid());
    if (mark.Process != process) {
        mark.Process = process;
        mark.Start = StartOf(process);
    }
    return mark;
}

bool IsWriterGone(const WriterMark& mark) {
    const pid_t process = static_cast<pid_t>(mark.Process);
    if (process <= 0 || static_cast<unsigned long>(process) != mark.Process)
        return true;
    // A process of another user still counts as running (EPERM).
    if (::kill(process, 0) != 0 && errno == ESRCH)
        return true;
    // The id may have been given to a newer process since.
    const unsigned long long start = StartOf(mark.Process);
    return start != 0 && mark.Start != 0 && start != mark.Start;
}
