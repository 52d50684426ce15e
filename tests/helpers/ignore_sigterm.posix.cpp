// A job that does not end when asked: ignores SIGTERM, starts one more process of its
// group that ignores it too, prints "PID MEMBERPID" and a line break on standard output
// and then "ready" and a line break on standard error, and both wait until they are killed. With
// --main-obeys the program itself takes SIGTERM's default again, so only the member stays behind.
#include "WriteAll.h"

#include <csignal>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::signal(SIGTERM, SIG_IGN);
    pid_t member = ::fork();
    if (member < 0)
        return 1;
    if (member == 0) {
        for (;;)
            ::pause();
    }
    if (argc > 1 && std::strcmp(argv[1], "--main-obeys") == 0)
        std::signal(SIGTERM, SIG_DFL);
    std::string line = std::to_string(::getpid()) + " " + std::to_string(member) + "\n";
    WriteAll(STDOUT_FILENO, line.data(), line.size());
    const char ready[] = "ready\n";
    WriteAll(STDERR_FILENO, ready, sizeof ready - 1);
    for (;;)
        ::pause();
}
