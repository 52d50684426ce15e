// A program that leaves a process behind holding its standard output and error, then
// ends. Usage: helper_leave_background CODE [MAIN_MS [OUT_BYTES]]
// Starts the background process (which sleeps 30 s), prints "PID BACKGROUNDPID" and a
// line break on standard output, writes OUT_BYTES of the pattern 0, 1, ..., 255, 0, ...
// to standard output and "last words" and a line break to standard error, sleeps MAIN_MS
// and ends with exit code CODE.
#include "WriteAll.h"

#include <cstdlib>
#include <string>
#include <time.h>

namespace {

void SleepMilliseconds(long milliseconds) {
    timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

} // namespace

int main(int argc, char** argv) {
    const int code = argc > 1 ? std::atoi(argv[1]) : 0;
    const long mainMilliseconds = argc > 2 ? std::atol(argv[2]) : 0;
    const std::size_t outBytes = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 0;

    pid_t background = ::fork();
    if (background < 0)
        return 100;
    if (background == 0) {
        SleepMilliseconds(30000);
        return 0;
    }
    std::string text = std::to_string(::getpid()) + " " + std::to_string(background) + "\n";
    for (std::size_t i = 0; i < outBytes; ++i)
        text += static_cast<char>(i & 0xFF);
    WriteAll(STDOUT_FILENO, text.data(), text.size());
    const char lastWords[] = "last words\n";
    WriteAll(STDERR_FILENO, lastWords, sizeof lastWords - 1);
    SleepMilliseconds(mainMilliseconds);
    return code;
}
