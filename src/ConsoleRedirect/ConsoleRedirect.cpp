#include "ConsoleRedirect.h"

#include "ByteBuffer.h"
#include "InputFeed.h"
#include "JobProcesses.h"
#include "ProcessStart.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <poll.h>
#include <sys/wait.h>

namespace {

constexpr int kMessageInterval = 20;           // ms between two ProcessMessages calls
constexpr std::size_t kSinkBuffer = 256 << 10; // read size when a sink takes the bytes

// Collects one output stream, into its text or through a sink. Keeps every byte, zeros
// included.
class StreamCollector {
  public:
    StreamCollector(Descriptor& fd, const OutputSink& sink) : fd_(fd), sink_(sink) {
        if (sink_)
            buffer_.reset(new char[kSinkBuffer]);
    }

    bool Open() const { return fd_.IsOpen(); }

    // True when bytes were read.
    bool ReadSome() {
        std::size_t room = kSinkBuffer;
        char* target = sink_ ? buffer_.get() : bytes_.Room(room);
        ssize_t count = ::read(fd_.Get(), target, room);
        if (count > 0) {
            if (sink_)
                sink_(target, static_cast<std::size_t>(count));
            else
                bytes_.Commit(static_cast<std::size_t>(count));
            return true;
        }
        if (count == 0 || (errno != EAGAIN && errno != EINTR))
            fd_.Reset(); // end of the stream; a failed read ends it the same way
        return false;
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

int MillisecondsUntil(RunClock::time_point deadline, RunClock::time_point now) {
    if (deadline <= now)
        return 0;
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    return static_cast<int>(std::min<long long>(wait.count(), 1 << 30));
}

// The poll timeout that ends no later than `milliseconds` (-1 waits without end).
void NoLaterThan(int& timeout, int milliseconds) {
    if (timeout < 0 || milliseconds < timeout)
        timeout = milliseconds;
}

// A stop asked for through StopRequested: the polite signal to every process of the job,
// SIGKILL to those still there once the grace has passed.
class JobStop {
  public:
    explicit JobStop(JobProcesses& job) : job_(job) {}

    bool Requested() const { return requested_; }

    void Begin(int signal, RunClock::time_point now) {
        requested_ = true;
        job_.SignalAll(signal);
        deadline_ = now + std::chrono::milliseconds(kStopGraceMilliseconds);
    }

    // Sends SIGKILL once the grace has passed (and, after another grace, gives up on
    // processes that even SIGKILL has not ended yet).
    void Enforce(RunClock::time_point now) {
        if (!requested_ || now < deadline_)
            return;
        if (!forced_) {
            job_.SignalAll(SIGKILL);
            forced_ = true;
            deadline_ = now + std::chrono::milliseconds(kStopGraceMilliseconds);
        } else {
            givenUp_ = true;
        }
    }

    // Nothing of the stopped job runs any more.
    bool Complete() const { return givenUp_ || !job_.GroupHasLiveMembers(); }
    RunClock::time_point Deadline() const { return deadline_; }

  private:
    JobProcesses& job_;
    bool requested_ = false;
    bool forced_ = false;
    bool givenUp_ = false;
    RunClock::time_point deadline_;
};

} // namespace

bool RunRedirected(const std::string& commandLine, const std::string& inputText,
                   std::string& outputText, std::string& errorText, const RunHooks& hooks,
                   RunResult* result) {
    outputText.clear();
    errorText.clear();
    RedirectedChild started;
    const RunClock::time_point startTime = RunClock::now();
    if (int error = StartRedirected(commandLine, started))
        throw EOSError(error);

    JobProcesses job(started.Pid, startTime);
    JobStop stop(job);
    InputFeed input(started.Input, inputText, hooks.InputDescriptor);
    StreamCollector output(started.Output, hooks.OnOutput);
    StreamCollector errors(started.Error, hooks.OnError);
    const std::chrono::milliseconds quiet(kQuietMilliseconds);
    RunClock::time_point lastOutput = RunClock::now();
    int backoff = 1;

    // Input and both outputs are served side by side, so no pipe can fill up and stall
    // the child while the runner waits on another one.
    for (;;) {
        RunClock::time_point now = RunClock::now();
        // The program has ended: the run ends once its outputs are at their end, or have
        // been quiet long enough that only a process it left behind can hold them.
        const RunClock::time_point quietFrom = std::max(job.EndTime(), lastOutput);
        if (job.Ended() && ((!output.Open() && !errors.Open()) || now - quietFrom >= quiet) &&
            (!stop.Requested() || stop.Complete()))
            break;

        pollfd watched[4] = {input.Watched(), {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}};
        if (output.Open())
            watched[1] = {started.Output.Get(), POLLIN, 0};
        if (errors.Open())
            watched[2] = {started.Error.Get(), POLLIN, 0};
        if (job.ExitNotice().IsOpen())
            watched[3] = {job.ExitNotice().Get(), POLLIN, 0};

        int timeout = -1;
        if (hooks.ProcessMessages || hooks.StopRequested || stop.Requested())
            timeout = kMessageInterval;
        const bool polling = !job.Ended() && !job.ExitNotice().IsOpen();
        if (polling) {
            backoff = std::min(backoff * 2, kMessageInterval);
            NoLaterThan(timeout, backoff);
        }
        if (job.Ended())
            NoLaterThan(timeout, MillisecondsUntil(quietFrom + quiet, now));
        if (stop.Requested())
            NoLaterThan(timeout, MillisecondsUntil(stop.Deadline(), now));

        if (::poll(watched, 4, timeout) > 0) {
            if (watched[0].revents != 0)
                input.Serve();
            if (watched[1].revents != 0 && output.ReadSome())
                lastOutput = RunClock::now();
            if (watched[2].revents != 0 && errors.ReadSome())
                lastOutput = RunClock::now();
            if (watched[3].revents != 0 && !job.Ended())
                job.Wait(0);
        }
        if (polling)
            job.Wait(WNOHANG);
        if (hooks.ProcessMessages)
            hooks.ProcessMessages();
        if (!stop.Requested() && hooks.StopRequested) {
            if (int signal = hooks.StopRequested())
                stop.Begin(signal, RunClock::now());
        }
        stop.Enforce(RunClock::now());
    }

    // What the program left behind after ending by itself is not the run's to end; our
    // ends of its pipes close as `started` goes.
    job.Release();
    output.MoveTextTo(outputText, hooks.ProcessMessages);
    errors.MoveTextTo(errorText, hooks.ProcessMessages);
    if (result) {
        result->ExitStatus = job.ExitStatus();
        result->Signal = job.Signal();
        result->Stopped = stop.Requested();
        result->Seconds = job.Seconds();
    }
    return true;
}
