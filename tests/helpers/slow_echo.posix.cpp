// Copies standard input to standard output like a slow consumer: at most BYTES at a
// time, pausing MICROSECONDS after each read, until end-of-file.
// Usage: helper_slow_echo BYTES MICROSECONDS
#include "WriteAll.h"

#include <cstdlib>
#include <time.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const std::size_t piece = std::strtoull(argv[1], nullptr, 10);
    const long pause = std::atol(argv[2]);
    if (piece == 0 || pause < 0)
        return 2;
    std::vector<char> buffer(piece);
    for (;;) {
        ssize_t count = ::read(STDIN_FILENO, buffer.data(), piece);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count < 0 ? 1 : 0;
        WriteAll(STDOUT_FILENO, buffer.data(), static_cast<std::size_t>(count));
        timespec rest{pause / 1000000, (pause % 1000000) * 1000};
        while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
        }
    }
}
