/*
 * Passes bytes to a descriptor with write and, while a non-blocking descriptor is full, waits in
 * poll slices of kWaitSlice ms, checking StopDue between waits. The first time a stop is found due
 * with bytes still unwritten, Put keeps the rest in held_ and returns, so the run can stop the
 * job. Finish, which each later Write also calls first, hands the held bytes back to Put. From
 * then on, a reader that takes nothing for kStopGraceMilliseconds sets givenUp_, and no later call
 * writes anything.
 */
#include "OutputStream.h"

#include "ConsoleRedirect.h"
#include "StopSignals.h"
#include "Translate.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWaitSlice = 20; // ms between two looks at the stop signal while waiting

// Waits until `fd` takes bytes again, a signal comes, or a slice has passed.
void WaitWritable(int fd) {
    pollfd watched{fd, POLLOUT, 0};
    ::poll(&watched, 1, kWaitSlice);
}

} // namespace

void OutputStream::Write(const char* data, std::size_t size) {
    Finish();
    Put(data, size);
}

void OutputStream::Finish() {
    if (held_.empty())
        return;
    std::string held;
    held.swap(held_);
    Put(held.data(), held.size());
}

void OutputStream::Put(const char* data, std::size_t size) {
    Clock::time_point lastProgress = Clock::now();
    while (size > 0 && error_ == 0 && !givenUp_) {
        ssize_t written = ::write(fd_, data, size);
        if (written > 0) {
            data += written;
            size -= static_cast<std::size_t>(written);
            lastProgress = Clock::now();
            continue;
        }
        // A write that returns 0 for a nonzero size is treated like a full descriptor: wait, then
        // try again.
        const bool mustWait = written == 0 || errno == EAGAIN || errno == EWOULDBLOCK;
        // EINTR, such as from the periodic alarm after a stop, is neither an error nor a reason to
        // poll, so a blocking write is retried once StopDue has been checked.
        if (!mustWait && errno != EINTR) {
            error_ = errno;
            return;
        }
        if (StopDue()) {
            if (!interrupted_) {
                // Back to the run, which stops the job; the rest waits for later.
                interrupted_ = true;
                held_.assign(data, size);
                return;
            }
            // lastProgress is reset at each accepted byte, so the grace counts from the reader's
            // last progress and not from the stop.
            if (Clock::now() - lastProgress >= std::chrono::milliseconds(kStopGraceMilliseconds)) {
                givenUp_ = true;
                return;
            }
        }
        if (mustWait)
            WaitWritable(fd_);
    }
}

std::string OutputStream::ErrorText() const {
    // A negative descriptor stands for a stream that was closed when velbrask-run started, so its
    // text says that instead of giving an errno reason.
    if (fd_ < 0)
        return Substitute(VT_("%1: velbrask-run の開始時に閉じられていました"), {name_});
    return name_ + ": " + std::strerror(error_);
}

void WriteAllTo(int fd, const std::string& text) {
    OutputStream stream(fd, "");
    stream.Write(text.data(), text.size());
    stream.Finish();
}
