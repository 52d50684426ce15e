// A program that starts a writer outside its own process group and then waits to be
// stopped. Usage: helper_escape_job HOW [deaf]
//   HOW    group: the writer leads a process group of its own (as a shell with job
//          control puts a background job); setsid: the writer leads a new session;
//          doublefork: a child leads a new session, starts the writer and ends, so the
//          writer is an orphan
//   deaf   the writer ignores SIGTERM
// Prints "PID WRITERPID" and a line break on standard error; the writer then writes
// "y" and a line break to standard output for 20 s (until a write fails), and then
// sleeps for 30 s more still holding the output. The program sleeps 60 s.
#include "WriteAll.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/wait.h>

namespace {

void SleepSeconds(time_t seconds) {
    timespec pause{seconds, 0};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

[[noreturn]] void Write(bool deaf) {
    if (deaf)
        std::signal(SIGTERM, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    static char lines[4096];
    for (std::size_t i = 0; i < sizeof lines; i += 2) {
        lines[i] = 'y';
        lines[i + 1] = '\n';
    }
    const time_t end = std::time(nullptr) + 20;
    while (std::time(nullptr) < end && ::write(STDOUT_FILENO, lines, sizeof lines) > 0) {
    }
    SleepSeconds(30);
    ::_exit(0);
}

} // namespace

int main(int argc, char** argv) {
    const std::string how = argc > 1 ? argv[1] : "";
    const bool deaf = argc > 2 && std::strcmp(argv[2], "deaf") == 0;
    // The writer's id reaches the program through this pipe, also from a grandchild.
    int ids[2];
    if (::pipe(ids) != 0)
        return 100;
    pid_t child = ::fork();
    if (child < 0)
        return 100;
    if (child == 0) {
        ::close(ids[0]);
        if (how == "group") {
            ::setpgid(0, 0);
        } else {
            ::setsid();
            if (how == "doublefork") {
                pid_t writer = ::fork();
                if (writer != 0) {
                    WriteAll(ids[1], reinterpret_cast<const char*>(&writer), sizeof writer);
                    ::_exit(0);
                }
                Write(deaf);
            }
        }
        const pid_t self = ::getpid();
        WriteAll(ids[1], reinterpret_cast<const char*>(&self), sizeof self);
        ::close(ids[1]);
        Write(deaf);
    }
    ::close(ids[1]);
    pid_t writer = 0;
    if (::read(ids[0], &writer, sizeof writer) != static_cast<ssize_t>(sizeof writer))
        return 101;
    if (how == "doublefork")
        ::waitpid(child, nullptr, 0);
    const std::string text = std::to_string(::getpid()) + " " + std::to_string(writer) + "\n";
    WriteAll(STDERR_FILENO, text.data(), text.size());
    SleepSeconds(60);
    return 0;
}
