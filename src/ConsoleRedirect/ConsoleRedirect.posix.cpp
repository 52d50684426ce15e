#include "ConsoleRedirect.h"

#include "ByteBuffer.posix.h"
#include "ChildProcesses.posix.h"
#include "InputFeed.posix.h"
#include "JobProcesses.posix.h"
#include "OutputHandOver.h"
#include "PipeReaders.posix.h"
#include "ProcessStart.posix.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <poll.h>
#include <pthread.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kMessageInterval = 20;         // ms between two ProcessMessages calls
constexpr int kSuspendCheckInterval = 100;   // ms between two looks for a stopped program
constexpr std::size_t kReadSize = 256 << 10; // one read of a stopped job's last words
// Output read but not yet handed over, past which the readers wait: a flood read faster
// than the caller takes it costs no more memory than this (and one read per stream).
constexpr std::size_t kHeldBound = 4 << 20;

// The texts of the streams that have no sink. Keeps every byte, zeros included.
class KeptTexts {
  public:
    void Keep(OutputStream from, const char* data, std::size_t size) {
        ByteBuffer& bytes = bytes_[static_cast<int>(from)];
        while (size > 0) {
            std::size_t room = size;
            char* target = bytes.Room(room);
            const std::size_t piece = std::min(room, size);
            std::copy(data, data + piece, target);
            bytes.Commit(piece);
            data += piece;
            size -= piece;
        }
    }
    void MoveTo(OutputStream from, std::string& text, const std::function<void()>& between) {
        bytes_[static_cast<int>(from)].MoveTo(text, between);
    }

  private:
    ByteBuffer bytes_[2];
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
// SIGKILL to those still there once the grace has passed. Processes that come up during
// the stop (started, or left by one that ended) get the signal of the moment too.
class JobStop {
  public:
    JobStop(JobProcesses& job, int graceMilliseconds) : job_(job), grace_(graceMilliseconds) {}

    bool Requested() const { return requested_; }

    void Begin(int signal, RunClock::time_point now) {
        requested_ = true;
        signal_ = signal;
        job_.SignalAll(signal);
        deadline_ = now + grace_;
        Look(now);
    }

    // Signals newcomers, sends SIGKILL once the grace has passed, and after another grace
    // gives up on processes that even SIGKILL has not ended yet. The system's process
    // list is read 1 ms after the last look, then less and less often, up to every
    // kLookInterval: the processes of a job that takes the signal are gone quickly, and
    // one that does not costs little while it is waited for.
    void Enforce(RunClock::time_point now) {
        if (!requested_ || givenUp_ || gone_)
            return;
        if (now >= deadline_) {
            if (forced_) {
                givenUp_ = true;
                return;
            }
            forced_ = true;
            signal_ = SIGKILL;
            deadline_ = now + grace_;
            job_.SignalAll(SIGKILL);
            lookInterval_ = std::chrono::milliseconds(1);
            Look(now);
        } else if (now >= nextLook_ || (job_.Ended() && !endSeen_)) {
            if (job_.Ended() && !endSeen_) {
                // The program's end is the moment the rest is most likely gone too.
                endSeen_ = true;
                lookInterval_ = std::chrono::milliseconds(1);
            }
            job_.SignalAll(signal_);
            Look(now);
        }
    }

    // Nothing of the stopped job runs any more, or it is given up on.
    bool Complete() const { return givenUp_ || gone_; }
    // When Enforce has something to do next.
    RunClock::time_point NextCheck() const { return std::min(deadline_, nextLook_); }

  private:
    void Look(RunClock::time_point now) {
        gone_ = job_.Ended() && !job_.HasLiveProcesses();
        nextLook_ = now + lookInterval_;
        lookInterval_ = std::min(lookInterval_ * 2, kLookInterval);
    }

    static constexpr std::chrono::milliseconds kLookInterval{20};
    std::chrono::milliseconds lookInterval_{1};
    bool endSeen_ = false;
    JobProcesses& job_;
    std::chrono::milliseconds grace_;
    bool requested_ = false;
    bool forced_ = false;
    bool givenUp_ = false;
    bool gone_ = false;
    int signal_ = 0;
    RunClock::time_point deadline_;
    RunClock::time_point nextLook_;
};

// Hands a terminal's foreground to the job's process group, and takes it back for the
// caller's group when it goes, on every way out.
class TerminalForeground {
  public:
    TerminalForeground(int terminal, pid_t group) : terminal_(terminal) {
        given_ = terminal_ >= 0 && MoveTo(group);
    }
    ~TerminalForeground() {
        if (given_)
            MoveTo(::getpgrp());
    }
    TerminalForeground(const TerminalForeground&) = delete;
    TerminalForeground& operator=(const TerminalForeground&) = delete;

    // A program that touched the terminal before it was handed over was stopped for it;
    // now that the terminal is its own it may go on. Once: a later stop is the job's own.
    bool ContinueEarlyStop(pid_t group, int signal) {
        if (!given_ || continued_ || (signal != SIGTTIN && signal != SIGTTOU))
            return false;
        continued_ = true;
        return ::kill(-group, SIGCONT) == 0;
    }

  private:
    bool MoveTo(pid_t group) const {
        // Not the foreground any more, this process would be stopped by SIGTTOU for it.
        sigset_t ttou, previous;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        pthread_sigmask(SIG_BLOCK, &ttou, &previous);
        const bool moved = ::tcsetpgrp(terminal_, group) == 0;
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return moved;
    }

    int terminal_;
    bool given_ = false;
    bool continued_ = false;
};

// Takes what a stream's pipe already holds, without waiting: a stopped job's last words.
void TakeWhatIsThere(const Descriptor& fd, OutputStream from, OutputHandOver& handOver) {
    if (!fd.IsOpen())
        return;
    std::unique_ptr<char[]> buffer(new char[kReadSize]);
    for (int reads = 0; reads < 64; ++reads) {
        const ssize_t count = ::read(fd.Get(), buffer.get(), kReadSize);
        if (count <= 0 && !(count < 0 && errno == EINTR))
            return;
        if (count > 0)
            handOver.HandOver(from, buffer.get(), static_cast<std::size_t>(count), RunClock::now());
    }
}

} // namespace

bool RunRedirected(const std::string& commandLine, const std::string& inputText,
                   std::string& outputText, std::string& errorText, const RunHooks& hooks,
                   RunResult* result) {
    outputText.clear();
    errorText.clear();
    // Orphans of the job become this process's children, so that a stop can reach them;
    // those of earlier runs that have ended are reaped here.
    AdoptOrphans();
    ReapAdoptedChildren(ListProcesses());
    RedirectedChild started;
    // Declared after `started`: the readers are stopped and joined before the pipes close,
    // on every way out.
    PipeReaders readers(kHeldBound);
    const RunClock::time_point startTime = RunClock::now();
    if (int error = StartRedirected(commandLine, started, hooks.NewSession, hooks.EndWithCaller,
                                    hooks.Environment))
        throw EOSError(error);

    JobProcesses job(started.Pid, startTime);
    TerminalForeground terminal(hooks.ForegroundTerminal, started.Pid);
    JobStop stop(job, hooks.StopGraceMilliseconds);
    InputFeed input(started.Input, inputText, hooks.InputDescriptor);
    KeptTexts texts;
    readers.Begin(started.Output, started.Error);
    OutputHandOver handOver(hooks, readers.Queue(),
                            [&texts](OutputStream from, const char* data, std::size_t size) {
                                texts.Keep(from, data, size);
                            });
    const std::chrono::milliseconds quiet(kQuietMilliseconds);
    int backoff = 1;
    int suspendedBy = 0;

    // Input, the readers' chunks and the job are served side by side, so no pipe can fill
    // up and stall the child while the runner waits on another one.
    for (;;) {
        RunClock::time_point now = RunClock::now();
        const RunClock::time_point quietFrom = std::max(job.EndTime(), readers.Queue().LastRead());
        if (stop.Requested()) {
            // A stopped job ends the run once nothing of it runs, whatever else (a process
            // that no stop reaches) still holds the pipes.
            if (stop.Complete()) {
                readers.Finish();
                handOver.HandOverQueued();
                for (OutputStream from : {OutputStream::Output, OutputStream::Error}) {
                    if (!readers.Queue().Ended(from))
                        TakeWhatIsThere(from == OutputStream::Output ? started.Output
                                                                     : started.Error,
                                        from, handOver);
                }
                break;
            }
        } else if (job.Ended() && (readers.Queue().BothEnded() || now - quietFrom >= quiet)) {
            // The program has ended by itself: the run ends once its outputs are at their
            // end, or have been quiet long enough that only a process it left behind can
            // hold them.
            break;
        }

        pollfd watched[3] = {input.Watched(), {readers.WakeDescriptor(), POLLIN, 0}, {-1, 0, 0}};
        if (job.ExitNotice().IsOpen())
            watched[2] = {job.ExitNotice().Get(), POLLIN, 0};

        // Every way of waiting has an end in the future or none: nothing turns into a
        // loop that only asks the clock.
        int timeout = -1;
        if (hooks.ProcessMessages || hooks.StopRequested)
            timeout = kMessageInterval;
        if (!job.Ended()) {
            // A program stopped by a signal gives no sign through its exit notice.
            NoLaterThan(timeout, kSuspendCheckInterval);
            if (!job.ExitNotice().IsOpen()) {
                backoff = std::min(backoff * 2, kMessageInterval);
                NoLaterThan(timeout, backoff);
            }
        }
        if (stop.Requested())
            NoLaterThan(timeout, std::max(1, MillisecondsUntil(stop.NextCheck(), now)));
        else if (job.Ended())
            NoLaterThan(timeout, std::max(1, MillisecondsUntil(quietFrom + quiet, now)));

        if (::poll(watched, 3, timeout) > 0) {
            if (watched[0].revents != 0)
                input.Serve();
            if (watched[2].revents != 0 && !job.Ended())
                job.Wait(0);
        }
        readers.ClearWake();
        handOver.HandOverQueued();
        if (!job.Ended())
            job.Wait(WNOHANG);
        if (job.StoppedBy() != suspendedBy) {
            suspendedBy = job.StoppedBy();
            if (!terminal.ContinueEarlyStop(started.Pid, suspendedBy) && hooks.OnJobSuspended)
                hooks.OnJobSuspended(suspendedBy);
        }
        if (hooks.ProcessMessages)
            hooks.ProcessMessages();
        if (!stop.Requested() && hooks.StopRequested) {
            if (int signal = hooks.StopRequested())
                stop.Begin(signal, RunClock::now());
        }
        if (!stop.Requested() && hooks.SignalToPassOn) {
            if (int signal = hooks.SignalToPassOn())
                job.PassOn(signal);
        }
        stop.Enforce(RunClock::now());
    }

    readers.Finish();
    handOver.HandOverQueued();
    // What the program left behind after ending by itself is not the run's to end; our
    // ends of its pipes close as `started` goes.
    job.Release();
    texts.MoveTo(OutputStream::Output, outputText, hooks.ProcessMessages);
    texts.MoveTo(OutputStream::Error, errorText, hooks.ProcessMessages);
    if (result) {
        result->ExitStatus = job.ExitStatus();
        result->Signal = job.Signal();
        result->Stopped = stop.Requested();
        result->Seconds = job.Seconds();
        result->MostBytesHeld = readers.Queue().MostHeld();
    }
    return true;
}
