#pragma once
// The console runner: starts a command line with its standard input, output and error
// on pipes, feeds it the input text (followed by 0x1A where the platform's programs read
// that byte as the end of their input), and collects both outputs. A job can be stopped
// while it runs, and the run reports how the program ended. Each output pipe is read by a
// thread of its own, so the two streams keep the order in which they arrived; every hook
// is called on the caller's thread.
#include <chrono>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A program could not be started. Carries the error number (errno); the message is
// "システムエラー。コード：%d.\r\n%s", or "OS 機能呼び出しの失敗" for 0.
class EOSError : public std::runtime_error {
  public:
    explicit EOSError(int errorCode);
    int ErrorCode;
};

// The message EOSError carries for an error number.
std::string OSErrorMessage(int errorCode);

// Receives a stream's bytes as they arrive, instead of collecting them in a text.
using OutputSink = std::function<void(const char* data, std::size_t size)>;
// The same, with the moment the bytes were read from the pipe (each stream has a reader
// of its own, so this is when they arrived, however busy the caller was).
using TimedOutputSink = std::function<void(const char* data, std::size_t size,
                                           std::chrono::steady_clock::time_point readAt)>;

// How long a stopped program may take to end after the polite request, by default.
constexpr int kStopGraceMilliseconds = 2000;
// A run ends once the program has ended and its output pipes have been quiet this long,
// even if a process it left behind still holds them open.
constexpr int kQuietMilliseconds = 200;

// A change of the program's environment against the caller's: `Name` set to `Value`, or
// removed when `Remove` is set.
struct EnvironmentChange {
    std::string Name;
    std::string Value;
    bool Remove = false;
};

struct RunHooks {
    // Dispatches the window's pending events. Called at least every 20 ms while the
    // child lives, and whenever output has been read. May run RunRedirected again.
    std::function<void()> ProcessMessages;
    // When set, standard output (standard error) goes here and its text stays empty.
    OutputSink OnOutput;
    OutputSink OnError;
    // When set, used instead of OnOutput (OnError). Chunks of both streams are handed over
    // in the order they were read, their times never decreasing.
    TimedOutputSink OnOutputAt;
    TimedOutputSink OnErrorAt;
    // Asked at least every 20 ms while the job runs. Non-zero stops the job: the program
    // and every process it started are asked to end (on Linux the answer is the signal
    // sent to them: SIGTERM from the window, the received signal from velbrask-run; on
    // Linux also those that left the program's process group or session), and are ended
    // by force once the grace has passed. The run then ends as soon as none of them runs
    // any more, or after a second grace, whoever still holds the output pipes. Not asked
    // again once stopping.
    std::function<int()> StopRequested;
    // How long a stopped job may take to end after the polite request.
    int StopGraceMilliseconds = kStopGraceMilliseconds;
    // Told when the program has been stopped (suspended) by signal N, as a job stops
    // itself or is stopped by reading or writing a terminal that is not its own, and with
    // 0 when it goes on again (Linux only). Stopping the job still ends it.
    std::function<void(int signal)> OnJobSuspended;
    // Asked with StopRequested: non-zero is a signal passed on to every process of the job,
    // which goes on running (Linux only).
    std::function<int()> SignalToPassOn;
    // Linux only. When not -1: a terminal whose foreground the caller holds; the job holds
    // it while it runs (so that it can read and write the terminal as a shell's foreground
    // job can), and the caller has it back when the run ends, on every way out.
    int ForegroundTerminal = -1;
    // Linux only. The job starts in a session of its own, without a terminal: a program
    // that would ask on the terminal fails at once instead of waiting unseen.
    bool NewSession = false;
    // Linux only. The program is killed when the calling process dies, SIGKILL included,
    // so that no job outlives its caller unseen. For single-threaded callers only.
    bool EndWithCaller = false;
    // When not -1, standard input is copied from this descriptor as it becomes readable
    // (the input text is then not used; the descriptor stays the caller's, blocking or
    // not). At most one buffer (64 KiB) is read ahead of what the child has taken, so an
    // endless input costs no memory; the child's input is closed at the descriptor's end.
    // Reading stops once the child no longer takes input.
    int InputDescriptor = -1;
    // The program's environment is the caller's with these changes, in order.
    std::vector<EnvironmentChange> Environment;
};

struct RunResult {
    // The child's exit code; 128 + the signal number for a child ended by a signal.
    int ExitStatus = 0;
    // The signal that ended the program; 0 when it exited by itself.
    int Signal = 0;
    // The job was stopped through StopRequested.
    bool Stopped = false;
    // From the start of the program to its end, in seconds.
    double Seconds = 0;
    // The most output bytes read from the pipes but not yet handed over at any moment:
    // bounded however slowly the caller takes them (the readers wait for room).
    std::size_t MostBytesHeld = 0;
};

// Runs `commandLine` in the current directory with the caller's environment (changed as
// RunHooks::Environment says). Returns
// true once the child has ended and both outputs have reached their end or been quiet for
// kQuietMilliseconds (a process the child left behind may hold them; it is left running
// unless the job was stopped). `outputText` and `errorText` are emptied first. Throws
// EOSError when the program cannot be started. An exception from a hook ends every
// process of the job by force before it leaves.
bool RunRedirected(const std::string& commandLine, const std::string& inputText,
                   std::string& outputText, std::string& errorText, const RunHooks& hooks = {},
                   RunResult* result = nullptr);
