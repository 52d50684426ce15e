#include "ConsoleRedirect.h"

#include "ByteBuffer.h"
#include "ProcessStart.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>

namespace {

constexpr int kMessageInterval = 20;           // ms between two ProcessMessages calls
constexpr std::size_t kSinkBuffer = 256 << 10; // read size when a sink takes the bytes
constexpr char kEndOfInput = 0x1A;

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the tool. The
// signal is blocked for this thread around the write and, if the write raised it,
// taken back before unblocking; the tool's signal dispositions stay untouched, and the
// child starts with SIGPIPE at its default anyway.
ssize_t WriteWithoutSigpipe(int fd, const iovec* pieces, int count) {
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;

    ssize_t written = ::writev(fd, pieces, count);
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

// Feeds the input text and then one 0x1A, in pieces as large as the pipe takes, and
// closes the pipe after the last byte so that a child reading on to end-of-file ends.
class InputFeeder {
  public:
    InputFeeder(Descriptor& fd, const std::string& text) : fd_(fd), text_(text) {}

    bool Open() const { return fd_.IsOpen(); }

    void WriteSome() {
        iovec pieces[2];
        int count = 0;
        const std::size_t rest = text_.size() - offset_;
        if (rest > 0)
            pieces[count++] = {const_cast<char*>(text_.data() + offset_), rest};
        pieces[count++] = {const_cast<char*>(&kEndOfInput), 1};

        ssize_t written = WriteWithoutSigpipe(fd_.Get(), pieces, count);
        if (written < 0) {
            if (errno != EAGAIN && errno != EINTR)
                fd_.Reset(); // the child stopped reading: nothing is reported
            return;
        }
        offset_ += static_cast<std::size_t>(written);
        if (offset_ > text_.size())
            fd_.Reset(); // input and end mark are written
    }

  private:
    Descriptor& fd_;
    const std::string& text_;
    std::size_t offset_ = 0; // text_.size() + 1 once the end mark is written
};

// Collects one output stream, into its text or through a sink. Keeps every byte, zeros
// included.
class StreamCollector {
  public:
    StreamCollector(Descriptor& fd, const OutputSink& sink) : fd_(fd), sink_(sink) {
        if (sink_)
            buffer_.reset(new char[kSinkBuffer]);
    }

    bool Open() const { return fd_.IsOpen(); }

    void ReadSome() {
        std::size_t room = kSinkBuffer;
        char* target = sink_ ? buffer_.get() : bytes_.Room(room);
        ssize_t count = ::read(fd_.Get(), target, room);
        if (count > 0) {
            if (sink_)
                sink_(target, static_cast<std::size_t>(count));
            else
                bytes_.Commit(static_cast<std::size_t>(count));
        } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
            fd_.Reset(); // end of the stream; a failed read ends it the same way
        }
    }

    void MoveTextTo(std::string& text, const std::function<void()>& between) {
        bytes_.MoveTo(text, between);
    }

  private:
    Descriptor& fd_;
    const OutputSink& sink_;
    std::unique_ptr<char[]> buffer_;
    ByteBuffer bytes_;
};

// A descriptor that becomes readable when the child ends (-1 where the system has none).
// Called directly: the C library's declaration lacks C linkage for C++ callers.
int ProcessDescriptor(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

int ExitStatusOf(int status) {
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 0;
}

// The started child until it has been waited for. Should the run be abandoned by an
// exception (from a hook, or memory running out), the child is killed and reaped
// rather than left running with nobody reading its output.
class ChildProcess {
  public:
    explicit ChildProcess(pid_t pid) : pid_(pid), exitNotice_(ProcessDescriptor(pid)) {}
    ~ChildProcess() {
        if (!Ended()) {
            ::kill(pid_, SIGKILL);
            Wait(0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Ended() const { return ended_; }
    int ExitStatus() const { return exitStatus_; }
    // Readable once the child has ended; not open where the system has no process
    // descriptors, and then Wait(WNOHANG) is asked instead.
    const Descriptor& ExitNotice() const { return exitNotice_; }

    void Wait(int options) {
        int status = 0;
        pid_t result;
        while ((result = ::waitpid(pid_, &status, options)) < 0 && errno == EINTR) {
        }
        if (result == 0)
            return; // still running
        ended_ = true;
        exitNotice_.Reset();
        if (result == pid_)
            exitStatus_ = ExitStatusOf(status);
    }

  private:
    pid_t pid_;
    Descriptor exitNotice_;
    bool ended_ = false;
    int exitStatus_ = 0;
};

// Without process descriptors the end of the child is polled, first often, then every
// message interval.
int FallbackTimeout(int& backoff) {
    backoff = std::min(backoff * 2, kMessageInterval);
    return backoff;
}

} // namespace

bool RunRedirected(const std::string& commandLine, const std::string& inputText,
                   std::string& outputText, std::string& errorText, const RunHooks& hooks,
                   RunResult* result) {
    outputText.clear();
    errorText.clear();
    RedirectedChild started;
    if (int error = StartRedirected(commandLine, started))
        throw EOSError(error);

    ChildProcess child(started.Pid);
    InputFeeder input(started.Input, inputText);
    StreamCollector output(started.Output, hooks.OnOutput);
    StreamCollector errors(started.Error, hooks.OnError);
    int backoff = 1;

    // Input and both outputs are served side by side, so no pipe can fill up and stall
    // the child while the runner waits on another one.
    while (output.Open() || errors.Open() || !child.Ended()) {
        pollfd watched[4];
        nfds_t count = 0;
        auto watch = [&](const Descriptor& fd, short events) {
            if (fd.IsOpen())
                watched[count++] = {fd.Get(), events, 0};
            else
                watched[count++] = {-1, 0, 0}; // keeps the positions fixed
        };
        watch(started.Input, POLLOUT);
        watch(started.Output, POLLIN);
        watch(started.Error, POLLIN);
        watch(child.ExitNotice(), POLLIN);

        int timeout = hooks.ProcessMessages ? kMessageInterval : -1;
        const bool polling = !child.Ended() && !child.ExitNotice().IsOpen();
        if (polling)
            timeout = FallbackTimeout(backoff);

        if (::poll(watched, count, timeout) > 0) {
            if (watched[0].revents != 0 && input.Open())
                input.WriteSome();
            if (watched[1].revents != 0 && output.Open())
                output.ReadSome();
            if (watched[2].revents != 0 && errors.Open())
                errors.ReadSome();
            if (watched[3].revents != 0 && !child.Ended())
                child.Wait(0);
        }
        if (polling)
            child.Wait(WNOHANG);
        if (hooks.ProcessMessages)
            hooks.ProcessMessages();
    }

    output.MoveTextTo(outputText, hooks.ProcessMessages);
    errors.MoveTextTo(errorText, hooks.ProcessMessages);
    if (result)
        result->ExitStatus = child.ExitStatus();
    return true;
}
