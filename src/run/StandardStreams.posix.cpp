/*
 * Fills closed descriptors 0 to 2 with the null device and decides whether standard input is
 * streamed to the job or lent to it as its foreground terminal. It also checks job files and opens
 * recorded input files.
 */
#include "StandardStreams.h"

#include "Translate.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ClosedStandardDescriptors HoldStandardDescriptors() {
    ClosedStandardDescriptors closed;
    bool* flags[3] = {&closed.Input, &closed.Output, &closed.Error};
    for (int fd = 0; fd < 3; ++fd) {
        // F_GETFD fails with EBADF only for a closed descriptor; any other outcome leaves the
        // descriptor alone.
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        *flags[fd] = true;
        // The lowest free number is taken: this one, as those below are open by now.
        const int placeholder = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // A placeholder that lands on another number is closed again, so no extra descriptor stays
        // open.
        if (placeholder >= 0 && placeholder != fd)
            ::close(placeholder);
    }
    return closed;
}

int StreamableInput() {
    // F_GETFL fails when descriptor 0 is closed.
    if (::fcntl(STDIN_FILENO, F_GETFL) < 0 || ::isatty(STDIN_FILENO))
        return -1;
    return STDIN_FILENO;
}

int ForegroundTerminal() {
    // tcgetpgrp equals getpgrp only when velbrask-run's process group is the terminal's foreground
    // group, so a background start gets -1.
    if (::isatty(STDIN_FILENO) && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp())
        return STDIN_FILENO;
    return -1;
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
    return S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : VT_("通常のファイルではありません");
}

int OpenInputFile(const std::string& path) {
    // Unlike JobFileProblem's open, this one blocks. O_CLOEXEC keeps the descriptor out of
    // programs started later.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

void CloseInputFile(int fd) {
    ::close(fd);
}
