// Copies standard input to standard output, byte for byte, until end-of-file.
#include "WriteAll.h"

int main() {
    static char buffer[1 << 16];
    for (;;) {
        ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count < 0 ? 1 : 0;
        WriteAll(STDOUT_FILENO, buffer, static_cast<std::size_t>(count));
    }
}
