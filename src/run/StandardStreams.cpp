/*
 * Reads all of standard input unless it is a terminal, writes a buffer completely while retrying
 * interrupted writes, and checks that a job file path opens as a regular file.
 */
#include "StandardStreams.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ReadStandardInput() {
    std::string text;
    // A terminal gives an empty text instead of waiting for someone to type.
    if (::isatty(STDIN_FILENO))
        return text;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // End of input and a read error both end the loop, returning what has arrived so far.
        if (got <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

void WriteAllTo(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        // A failed or zero-length write drops the rest without a report.
        if (put <= 0)
            return;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

void WriteAllTo(int fd, const std::string& text) {
    WriteAllTo(fd, text.data(), text.size());
}

std::string JobFileProblem(const std::string& path) {
    // O_NONBLOCK: a FIFO given by mistake must not hang the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    struct stat info {};
    bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (regular)
        return {};
    // When fstat fails, info stays zero-filled, so the answer is "not a regular file".
    return S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
}
