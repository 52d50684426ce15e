// The runner on Windows, with helper children built for Windows: the line reaches the
// child unsplit, the input ends in 0x1A, both streams flow at volume, exit codes, start
// failures with the system's message, and stopping a child together with its own child.
#include "ConsoleRedirect.h"
#include "ProgramStart.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// A helper's name quoted for the command line.
std::string Helper(const std::string& name) {
    // Wrapping the whole path in quotes keeps a folder name with blanks inside the first word when
    // the line is split.
    return "\"" + HelperProgram(name) + "\"";
}

// Both captured streams and the result in one value, so each test gets them from a single call.
struct RunOutcome {
    std::string output;
    std::string error;
    RunResult result;
};

RunOutcome RunLine(const std::string& line, const std::string& input = {},
                   const RunHooks& hooks = {}) {
    RunOutcome run;
    // Output and error land in the strings only when no sink hook takes them; the sink test below
    // expects both strings to stay empty.
    RunRedirected(line, input, run.output, run.error, hooks, &run.result);
    return run;
}

// Each byte becomes two uppercase digits, high half first: byte 0x83 is 131, 131 >> 4 = 8 and 131
// & 15 = 3, giving "83". Comparing hex lets a failure show zero bytes and bytes above 127 plainly.
std::string Hex(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : text) {
        // Without the cast a byte above 127 is negative in a signed char, and the shift would
        // index outside digits.
        const auto byte = static_cast<unsigned char>(c);
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// What helper_print_args prints for these arguments.
std::string ArgumentLines(const std::vector<std::string>& arguments) {
    // One hex line per argument. An empty argument still gets a line of its own, and a blank or
    // quote inside an argument cannot be taken for a separator.
    std::string lines;
    for (const std::string& argument : arguments)
        lines += Hex(argument) + "\n";
    return lines;
}

// name becomes the test's name through the lambda in the instantiation, so it must be a unique
// identifier.
struct ArgumentCase {
    const char* name;
    std::string arguments; // the rest of the line after the program
    std::vector<std::string> expected;
};

class WindowsArguments : public testing::TestWithParam<ArgumentCase> {};

// The line goes to the system as it stands; the child's C runtime splits it, by the rules
// that the splitter of this project also follows.
TEST_P(WindowsArguments, ReachTheChildAsItSplitsThem) {
    const ArgumentCase& c = GetParam();
    const std::string line = Helper("print_args") + " " + c.arguments;
    const RunOutcome run = RunLine(line);
    EXPECT_EQ(run.output, ArgumentLines(c.expected));
    // SplitCommandLine gives the program name first. Erasing it leaves only the arguments, so the
    // project's splitter and the child's runtime are held to the same list.
    std::vector<std::string> split = SplitCommandLine(line);
    split.erase(split.begin());
    EXPECT_EQ(split, c.expected);
}

// The last case holds raw code-page bytes inside and outside quotes. Both the child's split and
// the project's must keep them byte for byte.
INSTANTIATE_TEST_SUITE_P(
    Lines, WindowsArguments,
    testing::Values(
        ArgumentCase{"Blanks", "a  b\tc", {"a", "b", "c"}},
        ArgumentCase{"Quoted", "\"a b\" c", {"a b", "c"}},
        ArgumentCase{"RedirectionSign", "in.txt  > out.txt", {"in.txt", ">", "out.txt"}},
        ArgumentCase{"EscapedQuote", "a\\\"b", {"a\"b"}},
        ArgumentCase{"PlainBackslashes", "C:\\a\\b\\ x\\\\y", {"C:\\a\\b\\", "x\\\\y"}},
        ArgumentCase{"BackslashesBeforeQuote", "\"C:\\My Data\\\\\" z", {"C:\\My Data\\", "z"}},
        ArgumentCase{"EmptyQuoted", "\"\" x", {"", "x"}},
        ArgumentCase{
            "CodePage932", "\x83\x5C \"\x95\x5C \x83\x41\"", {"\x83\x5C", "\x95\x5C \x83\x41"}}),
    [](const testing::TestParamInfo<ArgumentCase>& row) { return row.param.name; });

struct InputCase {
    const char* name;
    std::string input;
};

class WindowsInput : public testing::TestWithParam<InputCase> {};

TEST_P(WindowsInput, IsSentWithOneMoreEndMarkAndThenClosed) {
    // The copy shows that RunRedirected adds the end mark to its own data and leaves the caller's
    // string unchanged.
    const std::string input = GetParam().input;
    const std::string before = input;
    // helper_echo_stdin copies until the end of its input: the pipe is closed after 0x1A.
    const RunOutcome run = RunLine(Helper("echo_stdin"), input);
    // Exactly one 0x1A is added, even to empty input ("" gives "1A") or to input that already
    // holds 0x1A bytes.
    EXPECT_EQ(Hex(run.output), Hex(input + '\x1A'));
    EXPECT_EQ(input, before);
    EXPECT_EQ(run.result.ExitStatus, 0);
}

// The end-mark text is split into two literals because "\x1Ab" would be read as one hex escape.
// The zero-byte text needs the length constructor, since a literal stops at its first zero. 3 <<
// 20 is 3,145,728 bytes.
INSTANTIATE_TEST_SUITE_P(Texts, WindowsInput,
                         testing::Values(InputCase{"Empty", ""},
                                         InputCase{"Text", "abc\r\n\x83\x5C"},
                                         InputCase{"HoldsEndMarks", "a\x1A\x1A"
                                                                    "b"},
                                         InputCase{"ZeroBytes", std::string("a\0b\0", 4)},
                                         InputCase{"LargerThanThePipe", Pattern(3 << 20)}),
                         [](const testing::TestParamInfo<InputCase>& row) {
                             return row.param.name;
                         });

TEST(WindowsRunner, BothStreamsAtVolumeWithoutDeadlock) {
    // Per stream the sizes add up: out 9,000,000 + 1,000,000 and err 1,000,000 + 9,000,000,
    // 10,000,000 each. The child switches stream between writes, so both pipes must be drained
    // together.
    const RunOutcome run =
        RunLine(Helper("write_streams") + " err=1000000 out=9000000 err=9000000 out=1000000");
    EXPECT_EQ(run.output.size(), 10000000u);
    // EXPECT_TRUE on == keeps a failure from printing ten million bytes, as EXPECT_EQ would. Each
    // stream must be its writes' patterns joined in order.
    EXPECT_TRUE(run.output == Pattern(9000000) + Pattern(1000000));
    EXPECT_TRUE(run.error == Pattern(1000000) + Pattern(9000000));
}

TEST(WindowsRunner, LargeInputToAChildThatWritesFirst) {
    // 16 << 20 = 16,777,216, the same count the child writes out before it reads. Input must keep
    // flowing while its output is being read.
    const std::string input = Pattern(16 << 20);
    const RunOutcome run = RunLine(Helper("write_streams") + " out=16777216 read", input);
    EXPECT_TRUE(run.output == Pattern(16 << 20));
    // The child reports how many bytes it read: 16,777,217, the input plus the one end mark.
    EXPECT_EQ(run.error, std::to_string((16 << 20) + 1) + "\n");
}

TEST(WindowsRunner, ChildThatEndsWithoutReadingItsInput) {
    // 8 << 20 = 8,388,608 bytes the child never reads. The run must still end and report the
    // child's 7.
    const RunOutcome run = RunLine(Helper("exit_with") + " 7", Pattern(8 << 20));
    EXPECT_EQ(run.result.ExitStatus, 7);
}

class WindowsExitCode : public testing::TestWithParam<int> {};

TEST_P(WindowsExitCode, ComesFromTheChild) {
    // Codes above 255, such as 256 and 1000, are expected back whole. A normal end is never
    // Stopped and has Signal 0.
    const RunOutcome run = RunLine(Helper("exit_with") + " " + std::to_string(GetParam()));
    EXPECT_EQ(run.result.ExitStatus, GetParam());
    EXPECT_FALSE(run.result.Stopped);
    EXPECT_EQ(run.result.Signal, 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, WindowsExitCode, testing::Values(0, 1, 3, 127, 255, 256, 1000));

TEST(WindowsRunner, StartFailureCarriesTheSystemsCodeAndMessage) {
    // The first start and message look-up load what the system keeps for later.
    std::string output, error;
    EXPECT_THROW(RunRedirected("velbrask-no-such-program.exe", "", output, error), EOSError);
    // Counted only after the warm-up call, so one-time loads do not count as a leak.
    const int handlesBefore = OpenDescriptorCount();
    // Preset to "old" so the checks after the catch show a failed start leaves both strings empty.
    output = "old";
    error = "old";
    try {
        RunRedirected("velbrask-no-such-program.exe x", "", output, error);
        FAIL() << "no exception";
    } catch (const EOSError& failure) {
        EXPECT_EQ(failure.ErrorCode, ERROR_FILE_NOT_FOUND);
        char text[256] = {};
        // Language 0 lets the system choose, so the expected text is whatever this machine gives
        // for the code.
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       ERROR_FILE_NOT_FOUND, 0, text, sizeof text, nullptr);
        std::string expected = text;
        // Trailing blanks, control bytes and periods are trimmed: a text ending ".\r\n" loses all
        // three bytes.
        while (!expected.empty() &&
               (static_cast<unsigned char>(expected.back()) <= ' ' || expected.back() == '.'))
            expected.pop_back();
        // An empty text would leave only the fixed prefix to compare, so the test stops here
        // instead.
        ASSERT_FALSE(expected.empty());
        // "システムエラー。コード：2.\r\n" in code page 932, then the system's text.
        EXPECT_EQ(Hex(failure.what()),
                  Hex("\x83\x56\x83\x58\x83\x65\x83\x80\x83\x47\x83\x89\x81\x5B\x81\x42"
                      "\x83\x52\x81\x5B\x83\x68\x81\x46"
                      "2.\r\n" +
                      expected));
    }
    EXPECT_EQ(output, "");
    EXPECT_EQ(error, "");
    // The handles the failed start opened must all be closed again.
    EXPECT_EQ(OpenDescriptorCount(), handlesBefore);
}

TEST(WindowsRunner, ErrorCodeZeroHasTheFixedMessage) {
    // Code 0 gets a fixed text, compared as hex so a mismatch shows the bytes.
    EXPECT_EQ(Hex(EOSError(0).what()), Hex("OS \x8B\x40\x94\x5C\x8C\xC4\x82\xD1\x8F\x6F\x82\xB5"
                                           "\x82\xCC\x8E\xB8\x94\x73"));
}

TEST(WindowsRunner, RunsLeaveTheHandlesAsTheyWere) {
    // The warm-up run keeps one-time allocations out of the count.
    RunLine(Helper("echo_stdin"), "warm-up");
    const int before = OpenDescriptorCount();
    // 20 runs, each with 100,000 bytes of input and 100,000 on each output stream.
    for (int i = 0; i < 20; ++i)
        RunLine(Helper("write_streams") + " out=100000 err=100000 read", Pattern(100000));
    EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST(WindowsRunner, ChildSeesItsThreeStandardDescriptors) {
    const RunOutcome run = RunLine(Helper("write_streams") + " fds");
    // "0 1 2" means the child found all three standard descriptors open.
    EXPECT_EQ(run.output, "0 1 2");
}

TEST(WindowsRunner, ChildRunsInTheCallersCurrentFolder) {
    TemporaryFolder folder;
    // The keeper puts the caller's folder back when the test ends, even if a check fails.
    CurrentFolderKeeper keeper;
    ASSERT_TRUE(SetCurrentDirectoryA(folder.Path().c_str()));
    const RunOutcome run = RunLine(Helper("print_cwd"));
    EXPECT_EQ(run.output, folder.Path());
}

TEST(WindowsRunner, MessagesAreDispatchedWhileTheChildIsSilent) {
    // The child waits for a file that only the message hook makes: without the hook's
    // calls while the child is quiet, it would give up with exit code 3.
    TemporaryFolder folder;
    const std::string flag = folder / "go";
    int calls = 0;
    RunHooks hooks;
    hooks.ProcessMessages = [&] {
        // Only the third call makes the file, so the runner must call the hook at least three
        // times while the child writes nothing.
        if (++calls == 3)
            WriteWholeFile(flag, "");
    };
    const RunOutcome run =
        RunLine(Helper("write_streams") + " \"wait=" + flag + "\" out=5", "", hooks);
    EXPECT_EQ(run.result.ExitStatus, 0);
    EXPECT_EQ(run.output, Pattern(5));
}

TEST(WindowsRunner, ARunNestedInTheMessageHookRunsToItsEnd) {
    bool nested = false;
    std::string inner;
    RunHooks hooks;
    hooks.ProcessMessages = [&] {
        // Only the first hook call starts an inner run. The inner run has no hooks, and later
        // outer calls return at once.
        if (nested)
            return;
        nested = true;
        inner = RunLine(Helper("echo_stdin"), "inner").output;
    };
    // The 200 ms sleep makes the outer run call its hook before any output arrives.
    const RunOutcome run = RunLine(Helper("write_streams") + " sleep=200 out=300000", "", hooks);
    // The inner run completed inside the hook, its input echoed with the end mark.
    EXPECT_EQ(inner, "inner\x1A");
    EXPECT_TRUE(run.output == Pattern(300000));
}

TEST(WindowsRunner, SinksTakeTheStreamsAsTheyArrive) {
    std::string output, error;
    RunHooks hooks;
    hooks.OnOutput = [&](const char* data, std::size_t size) { output.append(data, size); };
    hooks.OnError = [&](const char* data, std::size_t size) { error.append(data, size); };
    const RunOutcome run = RunLine(Helper("write_streams") + " out=700000 err=300000", "", hooks);
    // With sinks set, all data goes to them and the strings stay empty.
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(output == Pattern(700000));
    EXPECT_TRUE(error == Pattern(300000));
}

TEST(WindowsRunner, InputStreamedFromADescriptor) {
    TemporaryFolder folder;
    const std::string path = folder / "input.bin";
    const std::string bytes = Pattern(1 << 20);
    WriteWholeFile(path, bytes);
    // _O_BINARY keeps the C runtime from translating line ends or end marks in the file's bytes.
    const int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    ASSERT_GE(fd, 0);
    RunHooks hooks;
    hooks.InputDescriptor = fd;
    // With InputDescriptor set, the "not used" string is not sent. The output is the file's
    // 1,048,576 bytes plus one end mark.
    const RunOutcome run = RunLine(Helper("echo_stdin"), "not used", hooks);
    _close(fd);
    EXPECT_EQ(run.output.size(), bytes.size() + 1);
    EXPECT_TRUE(run.output == bytes + '\x1A');
}

TEST(WindowsRunner, StopEndsTheChildAndTheChildItStarted) {
    // helper_start_child prints the id of its own child, which would sleep a minute.
    std::string received;
    RunHooks hooks;
    hooks.OnOutput = [&](const char* data, std::size_t size) { received.append(data, size); };
    // Zero means go on. Once a whole line (the grandchild's id) has arrived, the hook asks for a
    // stop with 2.
    hooks.StopRequested = [&] { return received.find('\n') != std::string::npos ? 2 : 0; };
    const RunOutcome run =
        RunLine(Helper("start_child") + " " + Helper("write_streams") + " sleep=60000", "", hooks);
    EXPECT_TRUE(run.result.Stopped);
    EXPECT_EQ(run.result.Signal, 2);
    // A stopped run reports 128 plus the stop number: 128 + 2 = 130.
    EXPECT_EQ(run.result.ExitStatus, 128 + 2);

    const DWORD grandchild = static_cast<DWORD>(std::stoul(received));
    // A null handle means the id is no longer known, so nothing is left to wait for.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, grandchild);
    if (process != nullptr) {
        // Still known to the system: it must have ended all the same.
        EXPECT_EQ(WaitForSingleObject(process, 5000), WAIT_OBJECT_0);
        CloseHandle(process);
    }
}

TEST(WindowsRunner, ARunAbandonedByAHookEndsTheChildAndItsChild) {
    std::string received;
    RunHooks hooks;
    hooks.OnOutput = [&](const char* data, std::size_t size) { received.append(data, size); };
    hooks.ProcessMessages = [&] {
        // Throwing once the id line is in abandons the run from inside the wait. The exception
        // must leave RunLine, and the grandchild must still end.
        if (received.find('\n') != std::string::npos)
            throw std::runtime_error("the window went away");
    };
    EXPECT_THROW(
        RunLine(Helper("start_child") + " " + Helper("write_streams") + " sleep=60000", "", hooks),
        std::runtime_error);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(received)));
    if (process != nullptr) {
        EXPECT_EQ(WaitForSingleObject(process, 5000), WAIT_OBJECT_0);
        CloseHandle(process);
    }
}

TEST(WindowsRunner, EndsOnceTheProgramEndedAndItsOutputsWentQuiet) {
    // The shell ends at once and leaves a child of its own holding both outputs for
    // seconds: the run does not wait for it. ("" is the title that start takes first.)
    const RunOutcome run =
        RunLine("cmd.exe /c start \"\" /b " + Helper("write_streams") + " sleep=10000 out=5");
    // The child's 5 bytes come only after its 10-second sleep, after the run has already ended, so
    // the output is empty.
    EXPECT_EQ(run.result.ExitStatus, 0);
    EXPECT_EQ(run.output, "");
}

TEST(WindowsRunner, NoStopWhileTheHookSaysZero) {
    int asked = 0;
    RunHooks hooks;
    // The comma expression counts the call and returns 0.
    hooks.StopRequested = [&] { return ++asked, 0; };
    const RunOutcome run = RunLine(Helper("write_streams") + " sleep=100 out=10", "", hooks);
    EXPECT_FALSE(run.result.Stopped);
    EXPECT_EQ(run.output, Pattern(10));
    // A positive count shows the hook was polled while the child ran.
    EXPECT_GT(asked, 0);
}

} // namespace
