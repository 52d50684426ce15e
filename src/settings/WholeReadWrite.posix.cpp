/*
 * Reads a descriptor to its end and writes a whole buffer, retrying calls interrupted by a signal
 * (EINTR) and looping over partial transfers.
 */
#include "WholeReadWrite.posix.h"

#include <cerrno>
#include <unistd.h>

bool ReadAll(int fd, std::string& contents) {
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // Appends, so bytes already in `contents` stay before what is read.
        contents.append(buffer, static_cast<std::size_t>(got));
    }
}

bool WriteAll(int fd, const std::string& contents) {
    return WriteAll(fd, contents.data(), contents.size());
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t put = ::write(fd, data + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure, so the loop cannot spin.
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}
