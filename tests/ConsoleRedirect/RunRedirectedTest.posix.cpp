/*
 * Tests the normal path of RunRedirected. The input text reaches the child exactly, each output
 * stream is collected on its own and in order, and the exit status is the code or 128 plus the
 * signal. The command line is split into arguments without a shell. The child gets the caller's
 * folder, a PWD that matches it, and descriptors 0 to 2 only. RunLine wraps one run that is
 * expected to succeed, and other tests use the hooks to stream output to sinks or to run code
 * while the runner waits.
 */
#include "ConsoleRedirect.h"
#include "TestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>

namespace {

const std::string kEchoStdin = HELPER_ECHO_STDIN;
const std::string kWriteStreams = HELPER_WRITE_STREAMS;
// 16 << 20 bytes, that is 16 MiB: more than a pipe holds, so in these runs reading and writing
// have to go on while the child runs.
constexpr std::size_t k16MiB = 16 << 20;

struct Outcome {
    std::string output;
    std::string error;
    // Stays at -1 until RunLine copies the result's ExitStatus into it.
    int exitStatus = -1;
};

Outcome RunLine(const std::string& line, const std::string& input = "",
                const RunHooks& hooks = {}) {
    Outcome run;
    RunResult result;
    EXPECT_TRUE(RunRedirected(line, input, run.output, run.error, hooks, &result));
    run.exitStatus = result.ExitStatus;
    return run;
}

// The pipe's end is the end of the input: programs here would read an end byte as data.
TEST(RunRedirectedTest, ChildReceivesExactlyTheInputAndNoEndByte) {
    // Each input is built with its length where needed, so a 0x1A byte or a zero byte is part of
    // the text and nothing is cut off at the zero.
    for (const std::string& input : {std::string(), std::string("line one\r\nlast line"),
                                     std::string("a\x1A"
                                                 "b\x1A",
                                                 4),
                                     std::string("zero\0byte", 9)}) {
        const std::string before = input;
        Outcome run = RunLine(kEchoStdin, input);
        EXPECT_EQ(run.output, input);
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.exitStatus, 0);
        // The input is passed by reference; this checks that the run leaves the caller's text
        // unchanged.
        EXPECT_EQ(input, before);
    }
}

TEST(RunRedirectedTest, EachStreamKeepsOnlyItsOwnBytesInOrder) {
    Outcome run = RunLine(kWriteStreams + " out=10 err=300 out=5");
    EXPECT_EQ(run.output, Pattern(10) + Pattern(5));
    EXPECT_EQ(run.error, Pattern(300));
}

TEST(RunRedirectedTest, ChildThatWritesNothingGivesEmptyTexts) {
    // Both texts start non-empty; a run that writes nothing has to clear them, not append to them.
    std::string output = "previous", error = "previous";
    EXPECT_TRUE(RunRedirected(kWriteStreams, "", output, error));
    EXPECT_EQ(output, "");
    EXPECT_EQ(error, "");
}

TEST(RunRedirectedTest, ZeroBytesAndWhatFollowsThemAreKept) {
    // Every 256th byte of the pattern is zero, across many reads.
    Outcome run = RunLine(kWriteStreams + " out=1000000 err=1000");
    EXPECT_EQ(run.output, Pattern(1000000));
    EXPECT_EQ(run.error, Pattern(1000));
}

TEST(RunRedirectedTest, LargeErrorWhileOutputStaysOpen) {
    Outcome run = RunLine(kWriteStreams + " err=" + std::to_string(k16MiB) + " out=3");
    EXPECT_EQ(run.error.size(), k16MiB);
    EXPECT_TRUE(run.error == Pattern(k16MiB));
    EXPECT_EQ(run.output, Pattern(3));
}

TEST(RunRedirectedTest, LargeInputToChildThatWritesLargeOutputBeforeReading) {
    const std::string input(k16MiB, 'i');
    // The child writes 16 MiB before it reads anything, so the runner has to drain output while it
    // still has input to write, or both sides would wait on full pipes. The error line is the
    // number of bytes the child read.
    Outcome run = RunLine(kWriteStreams + " out=" + std::to_string(k16MiB) + " read", input);
    EXPECT_EQ(run.output.size(), k16MiB);
    EXPECT_TRUE(run.output == Pattern(k16MiB));
    EXPECT_EQ(run.error, std::to_string(k16MiB) + "\n");
}

TEST(RunRedirectedTest, ChildReadingToEndOfFileEnds) {
    const std::string input = Pattern(3 << 20);
    Outcome run = RunLine(kEchoStdin, input);
    EXPECT_TRUE(run.output == input);
}

TEST(RunRedirectedTest, ChildThatEndsWithoutReadingLeavesTheToolAlive) {
    sigset_t maskBefore, maskAfter, pending;
    pthread_sigmask(SIG_SETMASK, nullptr, &maskBefore);

    // 4 MiB of input go to a child that never reads, so writing them fails once the child is gone,
    // and the run still has to succeed.
    Outcome run = RunLine(kWriteStreams + " out=2", std::string(4 << 20, 'x'));
    EXPECT_EQ(run.output, Pattern(2));
    EXPECT_EQ(run.exitStatus, 0);

    // The refused write leaves no SIGPIPE waiting and the signal mask as it was.
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    pthread_sigmask(SIG_SETMASK, nullptr, &maskAfter);
    // Only SIGPIPE's bit is compared: the mask has to come back as it was, whatever the run did
    // with that signal for the write.
    EXPECT_EQ(sigismember(&maskAfter, SIGPIPE), sigismember(&maskBefore, SIGPIPE));
}

TEST(RunRedirectedTest, ExitStatusIsTheCodeOr128PlusTheSignal) {
    struct Case {
        const char* arguments;
        int status;
    };
    // Codes up to 255 come through unchanged; a signal gives 128 plus its number, so 15 becomes
    // 143 and 9 becomes 137.
    for (const Case& c : {Case{"0", 0}, Case{"7", 7}, Case{"255", 255}, Case{"signal 15", 143},
                          Case{"signal 9", 137}}) {
        Outcome run = RunLine(std::string(HELPER_EXIT_WITH) + " " + c.arguments);
        EXPECT_EQ(run.exitStatus, c.status) << c.arguments;
    }
}

TEST(RunRedirectedTest, ArgumentsReachTheChildSplitWithoutAShell) {
    struct Case {
        const char* arguments;
        const char* hexLines;
    };
    // Each expected text has one line per argument the helper received, in order, so the number of
    // lines shows how the line was split.
    for (const Case& c : {
             Case{" x > out.txt", "78\n3E\n6F75742E747874\n"}, // the sign is an argument
             Case{"  \"a b\" \"\" c\\\"", "612062\n\n6322\n"},
             Case{" a\\\\\"b c\" $HOME *", "615C622063\n24484F4D45\n2A\n"},
         }) {
        Outcome run = RunLine(HELPER_PRINT_ARGS + std::string(c.arguments));
        EXPECT_EQ(run.output, c.hexLines) << c.arguments;
    }
}

TEST(RunRedirectedTest, ProgramNameWithBlanksInQuotes) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "with blank");
    const std::string program = folder / "with blank/print args";
    CopyProgram(HELPER_PRINT_ARGS, program);
    // The quotes keep the blanks in the folder and program names inside one argument, the
    // program's path.
    Outcome run = RunLine("\"" + program + "\" z");
    EXPECT_EQ(run.output, "7A\n");
}

TEST(RunRedirectedTest, ChildRunsInTheCallersCurrentFolder) {
    TemporaryFolder folder;
    CurrentFolderKeeper keep;
    std::filesystem::current_path(folder.Path());
    EXPECT_EQ(RunLine(HELPER_PRINT_CWD).output, folder.Path());
    // PWD names that folder too, whatever the caller's PWD says; the rest stays.
    EnvironmentKeeper keepPwd("PWD");
    EnvironmentKeeper keepOther("VELBRASK_TEST_OTHER");
    ::setenv("PWD", "/", 1);
    ::setenv("VELBRASK_TEST_OTHER", "kept", 1);
    // (A shell would mend PWD on its own; `env` shows it as the program receives it.)
    const std::string environment = "\n" + RunLine("env").output;
    EXPECT_NE(environment.find("\nPWD=" + folder.Path() + "\n"), std::string::npos);
    EXPECT_EQ(environment.find("\nPWD=/\n"), std::string::npos);
    EXPECT_NE(environment.find("\nVELBRASK_TEST_OTHER=kept\n"), std::string::npos);
}

TEST(RunRedirectedTest, ChildInheritsNoOtherDescriptor) {
    // Opened without close-on-exec on purpose: the child must still not get it.
    int inheritable = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(inheritable, 0);
    // Only 0, 1 and 2 are listed: the descriptor opened above without close-on-exec is not passed
    // on to the child.
    EXPECT_EQ(RunLine(kWriteStreams + " fds").output, "0 1 2");
    ::close(inheritable);
}

TEST(RunRedirectedTest, SinksTakeTheBytesAndTheTextsStayEmpty) {
    std::string streamed, streamedErrors;
    RunHooks hooks;
    hooks.OnOutput = [&](const char* data, std::size_t size) { streamed.append(data, size); };
    hooks.OnError = [&](const char* data, std::size_t size) { streamedErrors.append(data, size); };
    Outcome run = RunLine(kWriteStreams + " out=2000000 err=70000", "", hooks);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.error, "");
    // With sinks set, the bytes go to them alone, and the output and error texts are left empty.
    EXPECT_TRUE(streamed == Pattern(2000000));
    EXPECT_EQ(streamedErrors, Pattern(70000));
}

TEST(RunRedirectedTest, MessagesAreProcessedWhileTheChildIsSilent) {
    // The child writes nothing until the third call has created its file; a runner that
    // called only on output would never let it go on (it gives up after 30 s).
    TemporaryFolder folder;
    // The path of the file the helper waits for before it writes.
    const std::string signal = folder / "go";
    int calls = 0;
    RunHooks hooks;
    hooks.ProcessMessages = [&] {
        if (++calls == 3)
            WriteWholeFile(signal, "");
    };
    Outcome run = RunLine(kWriteStreams + " wait=" + signal + " out=4", "", hooks);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.output, Pattern(4));
    EXPECT_GE(calls, 3);
}

TEST(RunRedirectedTest, NestedRunEndsBeforeTheOuterRunGoesOn) {
    TemporaryFolder folder;
    const std::string signal = folder / "go";
    std::string innerOutput, innerError;
    int nested = 0;
    RunHooks hooks;
    hooks.ProcessMessages = [&] {
        // Only the first call starts a nested run and later calls return at once, so the inner run
        // happens exactly once, while the outer child is still waiting.
        if (nested++ > 0)
            return;
        // The outer child is still waiting for the file: the inner run happens inside.
        EXPECT_FALSE(std::filesystem::exists(signal));
        RunRedirected(kEchoStdin, "inner", innerOutput, innerError);
        EXPECT_EQ(innerOutput, "inner");
        // The file is written only after the inner run has returned, so the outer child goes on
        // only after the nested run has ended.
        WriteWholeFile(signal, "");
    };
    Outcome run = RunLine(kWriteStreams + " wait=" + signal + " out=5 err=6", "", hooks);
    EXPECT_EQ(run.output, Pattern(5));
    EXPECT_EQ(run.error, Pattern(6));
    EXPECT_EQ(innerOutput, "inner");
    EXPECT_EQ(innerError, "");
}

} // namespace
