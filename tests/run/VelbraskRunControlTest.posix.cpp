// velbrask-run keeps a running job in the user's hands: stop signals reach every process
// of the job, input streams in as the job takes it, output is written whole or the
// failure is reported, and --timeout ends the job.
#include "ConsoleRedirect.h"
#include "SameBytes.h"
#include "StartHelper.posix.h"
#include "VelbraskRunSupport.posix.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/ioctl.h>

namespace {

// O_NONBLOCK belongs to the open file description, so velbrask-run, which inherits this pipe end,
// sees it as nonblocking too.
void MakeNonblocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Waits (up to 10 s) until the pipe read at `readEnd` is full.
bool WaitUntilFull(int readEnd) {
    // F_GETPIPE_SZ gives the pipe's capacity in bytes, the level at which the writer's next write
    // finds no room.
    const int capacity = ::fcntl(readEnd, F_GETPIPE_SZ);
    int held = 0;
    for (int waited = 0; waited < 10000; ++waited) {
        // FIONREAD gives the number of bytes waiting to be read. The loop polls once a
        // millisecond, 10000 times.
        if (::ioctl(readEnd, FIONREAD, &held) == 0 && held >= capacity)
            return true;
        ::usleep(1000);
    }
    return false;
}

// The fixture supplies the folder, the devNull, out and err descriptors, and the outPath and
// errPath files that the tests read back.
class VelbraskRunControl : public VelbraskRunFiles {};

TEST_F(VelbraskRunControl, StopSignalReachesEveryProcessOfTheJobAndGives128PlusIt) {
    // For each signal, velbrask-run must exit with 128 plus its number (143 for SIGTERM), and both
    // the program and the background process whose ids the helper printed must be gone.
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        ::ftruncate(out, 0);
        pid_t run = StartVelbraskRun({Job(HELPER_LEAVE_BACKGROUND, "0 60000")}, folder.Path(),
                                     devNull, out, err);
        // The signal is sent only after the helper's first line, which holds the ids, has arrived.
        EXPECT_TRUE(WaitForText(outPath, "\n"));
        ::kill(run, signal);
        EXPECT_EQ(ExitStatusOf(run), 128 + signal);
        pid_t program = 0, background = 0;
        std::istringstream(ReadBytes(outPath)) >> program >> background;
        // A positive background id shows that both ids were parsed.
        ASSERT_GT(background, 0);
        EXPECT_FALSE(ProcessRuns(program));
        EXPECT_FALSE(ProcessRuns(background));
    }
}

// The writer leaves the job by the way named in how. Stopping velbrask-run must still end that
// writer: SIGTERM gives 143, SIGINT gives 130, and --timeout 2 with no signal gives 124.
TEST_F(VelbraskRunControl, StopReachesAWriterThatLeftTheJobAndVelbraskRunEnds) {
    struct Case {
        const char* how;
        std::vector<std::string> options;
        int signal; // sent once the writer is out; 0: none
        int status;
    };
    const int sink = OpenFile("/dev/null", O_WRONLY); // the writer writes for 20 s
    for (const Case& c : {Case{"doublefork", {}, SIGTERM, 143}, Case{"setsid", {}, SIGINT, 130},
                          Case{"doublefork", {"--timeout", "2"}, 0, 124}}) {
        SCOPED_TRACE(c.how);
        ::ftruncate(err, 0);
        std::vector<std::string> arguments = c.options;
        arguments.push_back(Job(HELPER_ESCAPE_JOB, c.how));
        pid_t run = StartVelbraskRun(arguments, folder.Path(), devNull, sink, err);
        // Standard output goes to sink here, so the ids are read from the error file.
        ASSERT_TRUE(WaitForText(errPath, "\n"));
        if (c.signal)
            ::kill(run, c.signal);
        EXPECT_EQ(ExitStatusOf(run), c.status);
        pid_t program = 0, writer = 0;
        std::istringstream(ReadBytes(errPath)) >> program >> writer;
        ASSERT_GT(writer, 0);
        EXPECT_FALSE(ProcessRuns(program));
        EXPECT_FALSE(ProcessRuns(writer));
    }
    ::close(sink);
}

// SIGKILL cannot be caught, so velbrask-run cannot pass it on. The test only expects the program
// to end soon afterwards, then kills both ids itself so that nothing is left running.
TEST_F(VelbraskRunControl, AKilledVelbraskRunLeavesNoProgramRunning) {
    pid_t run = StartVelbraskRun({Job(HELPER_LEAVE_BACKGROUND, "0 60000")}, folder.Path(), devNull,
                                 out, err);
    ASSERT_TRUE(WaitForText(outPath, "\n"));
    ::kill(run, SIGKILL);
    EXPECT_EQ(ExitStatusOf(run), 128 + SIGKILL);
    pid_t program = 0, background = 0;
    std::istringstream(ReadBytes(outPath)) >> program >> background;
    ASSERT_GT(program, 0);
    // EndsSoon waits for the program to end without being sent anything further.
    EXPECT_TRUE(EndsSoon(program));
    ::kill(program, SIGKILL);
    ::kill(background, SIGKILL);
}

// The shell's traps print on USR1 and carry on, and print on USR2 and exit with 3. A run status of
// 3 therefore shows that the job's own status comes back, and the output shows both signals
// arrived in order.
TEST_F(VelbraskRunControl, UserSignalsArePassedOnToTheJob) {
    const std::string script = "-c \"trap 'echo got USR1' USR1; trap 'echo got USR2; exit 3' USR2; "
                               "echo ready >&2; while :; do sleep 0.02; done\"";
    pid_t run = StartVelbraskRun({Job("sh", script)}, folder.Path(), devNull, out, err);
    // "ready" is printed after the traps are set, so signals sent after it are caught rather than
    // ending the shell.
    ASSERT_TRUE(WaitForText(errPath, "ready"));
    ::kill(run, SIGUSR1);
    EXPECT_TRUE(WaitForText(outPath, "got USR1\n"));
    ::kill(run, SIGUSR2);
    EXPECT_EQ(ExitStatusOf(run), 3);
    EXPECT_EQ(ReadBytes(outPath), "got USR1\ngot USR2\n");
}

// The shell prints its own id ($$) and then stops itself. velbrask-run must end the job, name the
// signal, and exit with 128 plus the signal's number.
TEST_F(VelbraskRunControl, JobThatStopsItselfIsEndedAndTheSignalNamed) {
    for (const char* signal : {"STOP", "TSTP", "TTIN"}) {
        SCOPED_TRACE(signal);
        ::ftruncate(err, 0);
        ::ftruncate(out, 0);
        pid_t run =
            StartVelbraskRun({Job("sh", std::string("-c \"echo $$; kill -") + signal + " $$\"")},
                             folder.Path(), devNull, out, err);
        // The signal's name is mapped to its number for the expected status and message.
        const int number = std::string(signal) == "STOP"   ? SIGSTOP
                           : std::string(signal) == "TSTP" ? SIGTSTP
                                                           : SIGTTIN;
        EXPECT_EQ(ExitStatusSoon(run), 128 + number);
        const pid_t program = std::atoi(ReadBytes(outPath).c_str());
        ASSERT_GT(program, 0);
        // A stopped process stays until something kills it, so one left behind is killed here
        // before the failure is recorded.
        if (!EndsSoon(program)) {
            ::kill(program, SIGKILL);
            ADD_FAILURE() << "the stopped job was left behind";
        }
        EXPECT_EQ(ReadBytes(errPath), "velbrask-run: the job's program was stopped by signal " +
                                          std::to_string(number) + " (SIG" + signal +
                                          "); ending the job\n");
    }
}

// Passing -1 means the stream is closed when velbrask-run starts.
TEST_F(VelbraskRunControl, ClosedStandardStreamsAreReportedAsClosed) {
    // Output to a closed standard output is a failed write, said as such.
    pid_t run =
        StartVelbraskRun({Job(HELPER_WRITE_STREAMS, "out=10")}, folder.Path(), devNull, -1, err);
    EXPECT_EQ(ExitStatusOf(run), 74);
    EXPECT_EQ(ReadBytes(errPath),
              "velbrask-run: cannot write standard output: it was closed when velbrask-run "
              "started\n");
    // A closed standard input is an empty input; a closed standard error loses no output.
    run = StartVelbraskRun({Job(HELPER_ECHO_STDIN)}, folder.Path(), -1, out, err);
    // With standard input closed, the job sees end of input at once, echoes nothing and exits with
    // 0.
    EXPECT_EQ(ExitStatusOf(run), 0);
    EXPECT_EQ(ReadBytes(outPath), "");
    run = StartVelbraskRun({Job(HELPER_WRITE_STREAMS, "out=10 err=10")}, folder.Path(), devNull,
                           out, -1);
    // The job's error output cannot be written, which gives 74 as other write failures do, but its
    // 10 output bytes arrive intact.
    EXPECT_EQ(ExitStatusOf(run), 74);
    EXPECT_TRUE(ReadBytes(outPath) == Pattern(10));
}

TEST_F(VelbraskRunControl, AJobReadsTheTerminalAndVelbraskRunTakesItBackAfterwards) {
    // script(1) runs the line in a shell on a new pseudo-terminal, whose foreground
    // velbrask-run then holds. The job asks on the terminal, as password prompts do; the
    // shell reads the next line after velbrask-run, which works only if it has the
    // terminal back.
    const std::string job = Job("sh", "-c \"read line < /dev/tty; echo got $line\"");
    // The job's read takes "first" from the terminal. The shell's own read after velbrask-run must
    // then get "second".
    const std::string line =
        std::string(VELBRASK_RUN) + " " + job + "; echo status=$?; read next; echo after=$next";
    TestPipe input;
    const int report = OpenFile(folder / "script.out", O_WRONLY | O_CREAT | O_TRUNC);
    // script's -q suppresses its own messages, -e returns the child's status, -c gives the command
    // line, and /dev/null takes the typescript. What appears on the terminal goes to report.
    pid_t script = StartHelperWithInput({"script", "-qec", line, "/dev/null"}, input.read, report);
    ::close(report);
    TestPipe::Close(input.read);
    // 13 bytes: "first\n" is 6 and "second\n" is 7.
    ASSERT_EQ(::write(input.write, "first\nsecond\n", 13), 13);
    const int status = ExitStatusSoon(script);
    const std::string shown = ReadBytes(folder / "script.out");
    EXPECT_EQ(status, 0) << shown;
    EXPECT_NE(shown.find("got first"), std::string::npos) << shown;
    EXPECT_NE(shown.find("status=0"), std::string::npos) << shown;
    EXPECT_NE(shown.find("after=second"), std::string::npos) << shown;
}

// The read end stays open but is never read, so once the pipe is full velbrask-run's write has to
// wait, and SIGTERM must still end the run with 143.
TEST_F(VelbraskRunControl, StopSignalIsActedOnWhileOutputWaitsForAReader) {
    TestPipe neverRead; // velbrask-run's output fills it and then waits
    pid_t run =
        StartVelbraskRun({Job(HELPER_WRITE_FOREVER)}, folder.Path(), devNull, neverRead.write, err);
    // Closing the test's copy of the write end leaves velbrask-run as its only holder.
    TestPipe::Close(neverRead.write);
    EXPECT_TRUE(WaitUntilFull(neverRead.read));
    ::kill(run, SIGTERM);
    EXPECT_EQ(ExitStatusOf(run), 128 + SIGTERM);
}

TEST_F(VelbraskRunControl, EndlessInputIntoAJobThatReadsThreeLinesEnds) {
    TestPipe input;
    const std::string producerReport = folder / "producer.err";
    const int report = OpenFile(producerReport, O_WRONLY | O_CREAT | O_TRUNC);
    pid_t producer = StartHelper({HELPER_WRITE_FOREVER}, input.write, report);
    ::close(report);
    TestPipe::Close(input.write);
    pid_t run = StartVelbraskRun({Job("head", "-n 3")}, folder.Path(), input.read, out, err);
    EXPECT_EQ(ExitStatusOf(run), 0);
    // With the read end closed, the producer's next write finds no reader, which lets the producer
    // end.
    TestPipe::Close(input.read);
    EXPECT_EQ(ExitStatusOf(producer), 0);
    EXPECT_EQ(ReadBytes(outPath), "y\ny\ny\n");
    unsigned long long written = 0;
    ASSERT_EQ(std::sscanf(ReadBytes(producerReport).c_str(), "wrote %llu", &written), 1);
    // 4 << 20 is 4194304 bytes. velbrask-run must not have drained the producer far beyond what
    // head needed for its three lines.
    EXPECT_LT(written, 4ull << 20) << "read only as far as the job took it";
}

// velbrask-run inherits nonblocking input and finds no data for the first 100 ms. The job must
// still get both pieces and then end of input once the write end is closed.
TEST_F(VelbraskRunControl, NonblockingInputStillFeedsTheJob) {
    TestPipe input;
    MakeNonblocking(input.read);
    pid_t run = StartVelbraskRun({Job(HELPER_ECHO_STDIN)}, folder.Path(), input.read, out, err);
    TestPipe::Close(input.read);
    // The job waits for input that comes late, in two pieces.
    ::usleep(100000);
    ASSERT_EQ(::write(input.write, "first ", 6), 6);
    ::usleep(50000);
    ASSERT_EQ(::write(input.write, "second", 6), 6);
    TestPipe::Close(input.write);
    EXPECT_EQ(ExitStatusOf(run), 0);
    EXPECT_EQ(ReadBytes(outPath), "first second");
}

TEST_F(VelbraskRunControl, NonblockingOutputReadSlowlyGetsEveryByte) {
    // 10 << 20 is 10485760 bytes, far more than a pipe holds.
    constexpr std::size_t kSize = 10 << 20;
    TestPipe output;
    MakeNonblocking(output.write);
    pid_t run = StartVelbraskRun({Job(HELPER_WRITE_STREAMS, "out=" + std::to_string(kSize))},
                                 folder.Path(), devNull, output.write, err);
    TestPipe::Close(output.write);
    // A full pipe: velbrask-run's next write finds no room and has to wait for the reader.
    EXPECT_TRUE(WaitUntilFull(output.read));
    std::string received;
    char buffer[4096];
    // read returns 0 only at end of file, once every holder of the write end has closed it.
    // Negative results are skipped and the read is tried again.
    for (ssize_t got; (got = ::read(output.read, buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            received.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(ExitStatusOf(run), 0);
    EXPECT_TRUE(SameBytes(received, Pattern(kSize)));
    // An empty error file shows that no failure was reported while writes had to wait.
    EXPECT_EQ(ReadBytes(errPath), "");
}

TEST_F(VelbraskRunControl, OutputThatCannotBeWrittenStopsTheJobAndIsReported) {
    struct Case {
        const char* name;
        int error;
    };
    // /dev/full makes each write fail with ENOSPC, and a pipe whose read end is closed makes it
    // fail with EPIPE. The message must carry that error's strerror text, and the run must exit
    // with 74.
    for (const Case& c : {Case{"/dev/full", ENOSPC}, Case{"a pipe nobody reads", EPIPE}}) {
        SCOPED_TRACE(c.name);
        TestPipe gone;
        TestPipe::Close(gone.read);
        // gone's read end is closed before the run starts, so the pipe never has a reader.
        const int target = c.error == ENOSPC ? OpenFile("/dev/full", O_WRONLY) : gone.write;
        ::ftruncate(err, 0);
        // The job writes for ever: only stopping it ends the run.
        pid_t run =
            StartVelbraskRun({Job(HELPER_WRITE_FOREVER)}, folder.Path(), devNull, target, err);
        EXPECT_EQ(ExitStatusOf(run), 74);
        EXPECT_EQ(ReadBytes(errPath), std::string("velbrask-run: cannot write standard output: ") +
                                          std::strerror(c.error) + "\n");
        if (target != gone.write)
            ::close(target);
    }
}

// The limits leave the helper time to start and print its ids on a busy machine.
TEST_F(VelbraskRunControl, TimeoutStopsTheJobWith124) {
    // The option is given both as a separate value and joined with "=", the second with a fraction
    // of a second.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--timeout", "2"}, std::vector<std::string>{"--timeout=1.5"}}) {
        std::vector<std::string> all = arguments;
        all.push_back(Job(HELPER_LEAVE_BACKGROUND, "0 60000"));
        ::ftruncate(out, 0);
        pid_t run = StartVelbraskRun(all, folder.Path(), devNull, out, err);
        // A timed-out run exits with 124, and the background process must be gone as well.
        EXPECT_EQ(ExitStatusOf(run), 124);
        pid_t program = 0, background = 0;
        std::istringstream(ReadBytes(outPath)) >> program >> background;
        ASSERT_GT(background, 0);
        EXPECT_FALSE(ProcessRuns(background));
    }
}

// A million error bytes written just before the job exits must arrive whole. Ten rounds make a
// loss that depends on timing more likely to show.
TEST_F(VelbraskRunControl, ErrorWrittenLastBeforeExitingIsPassedOnWhole) {
    for (int round = 0; round < 10; ++round) {
        ::ftruncate(err, 0);
        pid_t run = StartVelbraskRun({Job(HELPER_WRITE_STREAMS, "out=10 err=1000000")},
                                     folder.Path(), devNull, out, err);
        ASSERT_EQ(ExitStatusOf(run), 0);
        const std::string error = ReadBytes(errPath);
        ASSERT_EQ(error.size(), 1000000u) << "round " << round;
        ASSERT_TRUE(SameBytes(error, Pattern(1000000))) << "round " << round;
    }
}

} // namespace
