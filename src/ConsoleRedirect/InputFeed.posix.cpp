#include "InputFeed.posix.h"

#include <cerrno>
#include <csignal>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// Memory held for an input copied from a descriptor, however long that input is.
constexpr std::size_t kCopyBuffer = 64 << 10;

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the tool. The
// signal is blocked for this thread around the write and, if the write raised it,
// taken back before unblocking; the tool's signal dispositions stay untouched, and the
// child starts with SIGPIPE at its default anyway.
ssize_t WriteWithoutSigpipe(int fd, const char* data, std::size_t size) {
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;

    ssize_t written = ::write(fd, data, size);
    const int writeError = errno;
    if (written < 0 && writeError == EPIPE && !wasPending) {
        const timespec noWait{};
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = writeError;
    return written;
}

} // namespace

InputFeed::InputFeed(Descriptor& childInput, const std::string& text, int source)
    : childInput_(childInput), text_(text), source_(source) {
    if (source_ >= 0)
        buffer_.reset(new char[kCopyBuffer]);
    else
        end_ = text_.size();
}

const char* InputFeed::Held() const {
    return (buffer_ ? buffer_.get() : text_.data()) + start_;
}

pollfd InputFeed::Watched() {
    if (childInput_.IsOpen() && start_ == end_ && source_ < 0)
        CloseChildInput(); // every byte given: the child sees the end of its input
    if (!childInput_.IsOpen())
        return {-1, 0, 0};
    if (start_ < end_)
        return {childInput_.Get(), POLLOUT, 0};
    return {source_, POLLIN, 0};
}

void InputFeed::Serve() {
    if (!childInput_.IsOpen())
        return;
    if (start_ < end_)
        WriteHeld();
    else if (source_ >= 0)
        ReadSource();
}

void InputFeed::WriteHeld() {
    ssize_t written = WriteWithoutSigpipe(childInput_.Get(), Held(), end_ - start_);
    if (written < 0) {
        if (errno != EAGAIN && errno != EINTR)
            CloseChildInput(); // the child stopped reading: nothing is reported
        return;
    }
    start_ += static_cast<std::size_t>(written);
    if (buffer_ && start_ == end_)
        start_ = end_ = 0;
}

void InputFeed::ReadSource() {
    ssize_t count = ::read(source_, buffer_.get(), kCopyBuffer);
    if (count > 0) {
        start_ = 0;
        end_ = static_cast<std::size_t>(count);
    } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
        CloseChildInput(); // the source's end (a failed read ends it the same way)
    }
}

void InputFeed::CloseChildInput() {
    childInput_.Reset();
    source_ = -1; // nothing more is read once the child takes no more
    start_ = end_ = 0;
}
