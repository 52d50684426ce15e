// Writes "y" and a line break over and over to standard output (to standard error with
// the argument `err`) until a write fails; then prints "wrote N" (the bytes written) and
// a line break on the other stream and ends with exit code 0.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN); // the failed write says when the reader has gone
    const bool toError = argc > 1 && std::strcmp(argv[1], "err") == 0;
    const int fd = toError ? STDERR_FILENO : STDOUT_FILENO;
    static char lines[1 << 16];
    for (std::size_t i = 0; i < sizeof lines; i += 2) {
        lines[i] = 'y';
        lines[i + 1] = '\n';
    }
    unsigned long long total = 0;
    for (;;) {
        ssize_t written = ::write(fd, lines, sizeof lines);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        total += static_cast<unsigned long long>(written);
    }
    std::string report = "wrote " + std::to_string(total) + "\n";
    ssize_t ignored =
        ::write(toError ? STDOUT_FILENO : STDERR_FILENO, report.data(), report.size());
    (void)ignored;
    return 0;
}
