// How a job ends: stopped politely or by force with every process of it, or by itself
// while a process it left behind still holds its output; and what the run reports.
#include "ConsoleRedirect.h"
#include "ProcessStart.posix.h"
#include "SameBytes.h"
#include "TestSupport.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace {

const std::string kIgnoreSigterm = HELPER_IGNORE_SIGTERM;
const std::string kLeaveBackground = HELPER_LEAVE_BACKGROUND;
const std::string kWriteStreams = HELPER_WRITE_STREAMS;

struct Ended {
    std::string output;
    std::string error; // what came to the error sink
    RunResult result;
    pid_t program = 0; // from the job's first line: "PID OTHERPID"
    pid_t other = 0;
    double stopAsked = 0; // seconds from just before the start to the stop's request
    double ended = 0;     // seconds from just before the start to the run's end
};

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void ReadPids(Ended& run) {
    std::istringstream(run.output) >> run.program >> run.other;
}

// Runs `line` and asks for a stop with `signal` once `readyText` has come on standard
// error; standard output goes to the text, as in the window.
Ended RunAndStop(const std::string& line, const std::string& readyText, int signal) {
    Ended run;
    std::string unused;
    RunHooks hooks;
    hooks.OnError = [&](const char* data, std::size_t size) { run.error.append(data, size); };
    int asked = 0;
    const Clock::time_point start = Clock::now();
    hooks.StopRequested = [&] {
        EXPECT_EQ(asked, 0) << "asked again once stopping";
        if (run.error.find(readyText) == std::string::npos)
            return 0;
        ++asked;
        run.stopAsked = SecondsSince(start);
        return signal;
    };
    EXPECT_TRUE(RunRedirected(line, "", run.output, unused, hooks, &run.result));
    run.ended = SecondsSince(start);
    ReadPids(run);
    return run;
}

void ExpectAllGone(const Ended& run) {
    ASSERT_GT(run.program, 0);
    ASSERT_GT(run.other, 0);
    EXPECT_FALSE(ProcessRuns(run.program));
    EXPECT_FALSE(ProcessRuns(run.other));
}

TEST(JobStopTest, PoliteSignalEndsTheProgramAndWhatItStartedKeepingTheOutput) {
    Ended run = RunAndStop(kLeaveBackground + " 0 60000 100000", "last words", SIGTERM);
    EXPECT_TRUE(run.result.Stopped);
    EXPECT_EQ(run.result.Signal, SIGTERM);
    EXPECT_EQ(run.result.ExitStatus, 128 + SIGTERM);
    const std::string firstLine = run.output.substr(0, run.output.find('\n') + 1);
    EXPECT_TRUE(SameBytes(run.output, firstLine + Pattern(100000)));
    ExpectAllGone(run);
    // Every process obeyed at once: the run ends then, not after the grace (bounded
    // loosely for a busy machine; the grace is 2 s).
    EXPECT_LT(run.ended - run.stopAsked, 1.0);
}

TEST(JobStopTest, ProgramIgnoringThePoliteSignalIsKilledAfterTheGrace) {
    Ended run = RunAndStop(kIgnoreSigterm, "ready", SIGTERM);
    EXPECT_TRUE(run.result.Stopped);
    EXPECT_EQ(run.result.Signal, SIGKILL);
    EXPECT_EQ(run.result.ExitStatus, 128 + SIGKILL);
    EXPECT_GE(run.result.Seconds, kStopGraceMilliseconds / 1000.0);
    EXPECT_EQ(run.output, std::to_string(run.program) + " " + std::to_string(run.other) + "\n");
    ExpectAllGone(run);
}

TEST(JobStopTest, ProcessLeftBehindByAStoppedProgramIsKilledAfterTheGrace) {
    Ended run = RunAndStop(kIgnoreSigterm + " --main-obeys", "ready", SIGTERM);
    EXPECT_TRUE(run.result.Stopped);
    EXPECT_EQ(run.result.Signal, SIGTERM); // the program obeyed; its member did not
    // The program's end is the moment it obeyed, not the end of the run.
    EXPECT_LT(run.result.Seconds, run.stopAsked + 1.0);
    // The member had its grace and was killed once it had passed.
    const double grace = kStopGraceMilliseconds / 1000.0;
    EXPECT_GE(run.ended - run.stopAsked, grace);
    EXPECT_LT(run.ended - run.stopAsked, grace + 1.0);
    ExpectAllGone(run);
}

// Runs the escaping job and stops it once the writer is out. Output is only counted.
Ended RunEscapedAndStop(const std::string& arguments, int graceMilliseconds) {
    Ended run;
    std::size_t written = 0;
    RunHooks hooks;
    hooks.StopGraceMilliseconds = graceMilliseconds;
    hooks.OnOutput = [&](const char*, std::size_t size) { written += size; };
    hooks.OnError = [&](const char* data, std::size_t size) { run.error.append(data, size); };
    hooks.StopRequested = [&] {
        return run.error.find('\n') != std::string::npos && written > 0 ? SIGTERM : 0;
    };
    std::string unused;
    EXPECT_TRUE(RunRedirected(std::string(HELPER_ESCAPE_JOB) + " " + arguments, "", unused, unused,
                              hooks, &run.result));
    std::istringstream(run.error) >> run.program >> run.other;
    return run;
}

TEST(JobStopTest, StopReachesProcessesThatLeftTheGroupOrSessionAndTheRunEnds) {
    // The writer goes on writing and holds the output: only stopping it ends the run.
    for (const char* arguments : {"group", "setsid", "doublefork", "doublefork deaf"}) {
        SCOPED_TRACE(arguments);
        Ended run = RunEscapedAndStop(arguments, 300);
        EXPECT_TRUE(run.result.Stopped);
        EXPECT_EQ(run.result.Signal, SIGTERM);
        ExpectAllGone(run);
    }
}

TEST(JobStopTest, AdoptedProcessesAreReapedAndNoOtherChildIs) {
    // A child of the caller's own, started before any run, stays the caller's to wait for.
    pid_t own = ::fork();
    if (own == 0)
        ::_exit(7);
    Ended run = RunEscapedAndStop("doublefork", 300);
    ASSERT_GT(run.other, 0);
    EXPECT_NE(::waitpid(run.other, nullptr, WNOHANG), run.other) << "reaped by the run";
    Ended again = RunEscapedAndStop("doublefork", 300);
    int status = 0;
    EXPECT_EQ(::waitpid(own, &status, 0), own);
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(JobStopTest, AProgramStartedDetachedDuringAJobOutlivesItsStop) {
    // As the window's parameter editor, started while a job runs: it is not the job's.
    TemporaryFolder folder;
    const std::string pidFile = folder / "editor.pid";
    bool started = false;
    Ended run;
    RunHooks hooks;
    hooks.StopGraceMilliseconds = 300;
    hooks.OnOutput = [](const char*, std::size_t) {};
    hooks.OnError = [&](const char* data, std::size_t size) { run.error.append(data, size); };
    hooks.ProcessMessages = [&] {
        if (!started && run.error.find('\n') != std::string::npos) {
            started = true;
            EXPECT_EQ(StartDetachedArguments({"sh", "-c", "echo $$ > " + pidFile + "; sleep 30"}),
                      0);
        }
    };
    hooks.StopRequested = [&] { return started && !ReadWholeFile(pidFile).empty() ? SIGTERM : 0; };
    std::string unused;
    RunRedirected(std::string(HELPER_ESCAPE_JOB) + " doublefork", "", unused, unused, hooks,
                  &run.result);
    const pid_t editor = std::atoi(ReadWholeFile(pidFile).c_str());
    ASSERT_GT(editor, 0);
    EXPECT_TRUE(ProcessRuns(editor));
    ::kill(editor, SIGKILL);
}

TEST(JobStopTest, NoStopAnswerLetsTheJobRunToItsEnd) {
    int asked = 0;
    RunHooks hooks;
    hooks.StopRequested = [&] { return ++asked, 0; };
    std::string output, error;
    RunResult result;
    RunRedirected(kWriteStreams + " sleep=100 out=10", "", output, error, hooks, &result);
    EXPECT_FALSE(result.Stopped);
    EXPECT_EQ(output, Pattern(10));
    EXPECT_GE(asked, 1);
}

TEST(JobEndTest, RunEndsWithTheProgramWhileItsBackgroundProcessHoldsTheOutput) {
    const int descriptors = OpenDescriptorCount();
    Ended run;
    const Clock::time_point start = Clock::now();
    RunRedirected(kLeaveBackground + " 5 0 300000", "", run.output, run.error, {}, &run.result);
    run.ended = SecondsSince(start);
    ReadPids(run);
    // The run ends a short quiet time after the program, long before the holder lets
    // the output go (bounded loosely for a busy machine).
    EXPECT_LT(run.ended - run.result.Seconds, 1.0);
    EXPECT_EQ(run.result.ExitStatus, 5);
    EXPECT_FALSE(run.result.Stopped);
    const std::string firstLine = run.output.substr(0, run.output.find('\n') + 1);
    EXPECT_TRUE(SameBytes(run.output, firstLine + Pattern(300000)));
    EXPECT_EQ(run.error, "last words\n");
    // The holder was neither waited for nor ended, and our ends of its pipes are closed.
    ASSERT_GT(run.other, 0);
    EXPECT_TRUE(ProcessRuns(run.other));
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
    ::kill(run.other, SIGKILL);
}

TEST(JobEndTest, AJobInASessionOfItsOwnCannotOpenTheTerminal) {
    // The run happens in a child that has a pseudo-terminal as its controlling terminal.
    for (bool newSession : {false, true}) {
        SCOPED_TRACE(newSession);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const int controller = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(controller, 0);
        ASSERT_EQ(::grantpt(controller), 0);
        ASSERT_EQ(::unlockpt(controller), 0);
        const std::string terminalName = ::ptsname(controller);
        pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            if (::setsid() < 0 || ::open(terminalName.c_str(), O_RDWR) < 0)
                ::_exit(3);
            RunHooks hooks;
            hooks.NewSession = newSession;
            std::string output, error;
            RunRedirected("sh -c \"(: > /dev/tty) 2>/dev/null && echo opened || echo refused\"", "",
                          output, error, hooks);
            ::_exit(::write(fds[1], output.data(), output.size()) < 0 ? 4 : 0);
        }
        ::close(fds[1]);
        std::string output;
        char buffer[256];
        for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<std::size_t>(got));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(controller);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(output, newSession ? "refused\n" : "opened\n");
    }
}

TEST(JobEndTest, ResultTellsTheExitCodeOrTheSignal) {
    struct Case {
        const char* arguments;
        int status;
        int signal;
    };
    for (const Case& c : {Case{"0", 0, 0}, Case{"7", 7, 0}, Case{"signal 15", 143, 15},
                          Case{"signal 9", 137, 9}, Case{"signal 6", 134, 6}}) {
        std::string output, error;
        RunResult result;
        result.Stopped = true; // set by the run, not left as it was
        RunRedirected(std::string(HELPER_EXIT_WITH) + " " + c.arguments, "", output, error, {},
                      &result);
        EXPECT_EQ(result.ExitStatus, c.status) << c.arguments;
        EXPECT_EQ(result.Signal, c.signal) << c.arguments;
        EXPECT_FALSE(result.Stopped) << c.arguments;
    }
}

TEST(JobEndTest, SecondsCountFromTheStartToTheProgramsEnd) {
    std::string output, error;
    RunResult result;
    const auto before = std::chrono::steady_clock::now();
    RunRedirected(kWriteStreams + " sleep=300", "", output, error, {}, &result);
    const std::chrono::duration<double> around = std::chrono::steady_clock::now() - before;
    EXPECT_GE(result.Seconds, 0.3);
    EXPECT_LE(result.Seconds, around.count());
}

TEST(JobEndTest, ErrorWrittenLastBeforeExitingIsKeptWhole) {
    // The program's last act is a large write to standard error; its end must not be lost
    // however the run's end and the stream's end fall. Repeated: a loss would come and go.
    for (int round = 0; round < 30; ++round) {
        std::string output, error;
        RunRedirected(kWriteStreams + " out=10 err=1000000", "", output, error);
        ASSERT_EQ(error.size(), 1000000u) << "round " << round;
        ASSERT_TRUE(SameBytes(error, Pattern(1000000))) << "round " << round;
    }
}

} // namespace
