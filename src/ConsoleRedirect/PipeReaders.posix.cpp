#include "PipeReaders.posix.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <pthread.h>
#include <system_error>

namespace {

constexpr std::size_t kReadSize = 256 << 10;

void MakePipe(Descriptor& readEnd, Descriptor& writeEnd) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    readEnd.Reset(ends[0]);
    writeEnd.Reset(ends[1]);
}

// Signals stay with the caller's thread: a handler that interrupts its wait (velbrask-run
// passing on Ctrl+C) must not be spent on a reader.
class SignalsBlocked {
  public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

  private:
    sigset_t previous_;
};

} // namespace

PipeReaders::PipeReaders(std::size_t bound) : queue_(bound) {
    MakePipe(wakeRead_, wakeWrite_);
    MakePipe(stopRead_, stopWrite_);
    SignalsBlocked inheritedByTheReaders;
    try {
        for (int i = 0; i < 2; ++i)
            readers_[i] = std::thread([this, i] { Read(static_cast<OutputStream>(i)); });
    } catch (...) {
        Finish();
        throw;
    }
}

void PipeReaders::Begin(const Descriptor& output, const Descriptor& error) {
    {
        std::lock_guard<std::mutex> held(startLock_);
        begun_ = true;
        fds_[0] = output.Get();
        fds_[1] = error.Get();
    }
    started_.notify_all();
}

void PipeReaders::Read(OutputStream stream) {
    int fd = -1;
    {
        std::unique_lock<std::mutex> held(startLock_);
        started_.wait(held, [this] { return begun_; });
        fd = fds_[static_cast<int>(stream)];
    }
    if (fd < 0) {
        if (queue_.MarkEnded(stream))
            Wake();
        return;
    }
    pollfd watched[2] = {{fd, POLLIN, 0}, {stopRead_.Get(), POLLIN, 0}};
    std::unique_ptr<char[]> buffer(new char[kReadSize]);
    try {
        while (queue_.WaitForRoom()) {
            if (::poll(watched, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (watched[1].revents != 0)
                return;
            if (watched[0].revents == 0)
                continue;
            const ssize_t count = ::read(fd, buffer.get(), kReadSize);
            if (count > 0) {
                // Each chunk holds only its own bytes, never a whole read buffer.
                if (queue_.Push(stream, std::string(buffer.get(), static_cast<std::size_t>(count))))
                    Wake();
            } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
                break; // the end of the stream; a failed read ends it the same way
            }
        }
    } catch (const std::bad_alloc&) {
        // No memory for the next chunk: the stream ends here rather than the process.
    }
    if (!queue_.Stopping() && queue_.MarkEnded(stream))
        Wake();
}

void PipeReaders::Wake() {
    const char byte = 0;
    // A full wake-up pipe already wakes the taker.
    [[maybe_unused]] ssize_t written = ::write(wakeWrite_.Get(), &byte, 1);
}

void PipeReaders::ClearWake() {
    char bytes[64];
    while (::read(wakeRead_.Get(), bytes, sizeof bytes) > 0) {
    }
}

void PipeReaders::Finish() {
    queue_.Stop();
    {
        // A reader still waiting for its pipe goes without one.
        std::lock_guard<std::mutex> held(startLock_);
        begun_ = true;
    }
    started_.notify_all();
    if (stopWrite_.IsOpen()) {
        const char byte = 0;
        [[maybe_unused]] ssize_t written = ::write(stopWrite_.Get(), &byte, 1);
    }
    for (std::thread& reader : readers_) {
        if (reader.joinable())
            reader.join();
    }
}
