#pragma once
// The same output twice for a benchmark against a tool that reads files: lines appended
// to an output capture (which spills to its temporary file past its memory limit) and
// written to a file, a megabyte at a time.
#include "OutputCapture.h"

#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>

// Appends `lineAt(0)` … `lineAt(count - 1)` to `capture` (then finished) and writes them
// to a new file `path`; false when the file cannot be written.
inline bool WriteToCaptureAndFile(std::size_t count,
                                  const std::function<std::string(std::size_t)>& lineAt,
                                  OutputCapture& capture, const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    bool written = true;
    std::string chunk;
    for (std::size_t n = 0; n < count && written; ++n) {
        chunk += lineAt(n);
        if (chunk.size() >= (1u << 20) || n + 1 == count) {
            capture.Append(chunk.data(), chunk.size());
            written = ::write(fd, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size());
            chunk.clear();
        }
    }
    capture.Finish();
    ::close(fd);
    return written;
}
