#pragma once
// Writes every byte or ends the helper: a short write would falsify what tests compare.
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <unistd.h>

inline void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // At most 1 GiB at a time: Windows' C runtime takes the count as an unsigned int.
        const unsigned piece = static_cast<unsigned>(size < (1u << 30) ? size : (1u << 30));
        ssize_t written = ::write(fd, data, piece);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            std::exit(4);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}
