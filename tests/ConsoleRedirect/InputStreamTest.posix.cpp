// Standard input copied from a descriptor while the job runs: every byte in order, the
// child's input closed at the source's end, and no more read than the child takes.
#include "ConsoleRedirect.h"
#include "SameBytes.h"
#include "StartHelper.posix.h"
#include "TestSupport.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

const std::string kEchoStdin = HELPER_ECHO_STDIN;
const std::string kWriteStreams = HELPER_WRITE_STREAMS;

int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string RunWithInputFrom(int source, const std::string& line = kEchoStdin) {
    RunHooks hooks;
    hooks.InputDescriptor = source;
    std::string output, error;
    EXPECT_TRUE(RunRedirected(line, "the text is not used", output, error, hooks));
    EXPECT_EQ(error, "");
    return output;
}

TEST(InputStreamTest, BytesWaitingInAPipeReachTheChildExactlyWithNoEndByte) {
    const std::string input = std::string("one\r\ntwo\x1A\0three", 15) + Pattern(40000);
    for (bool nonblocking : {false, true}) {
        TestPipe pipe;
        ASSERT_EQ(::write(pipe.write, input.data(), input.size()),
                  static_cast<ssize_t>(input.size()));
        TestPipe::Close(pipe.write);
        if (nonblocking)
            ::fcntl(pipe.read, F_SETFL, ::fcntl(pipe.read, F_GETFL) | O_NONBLOCK);
        EXPECT_TRUE(RunWithInputFrom(pipe.read) == input) << "nonblocking " << nonblocking;
        EXPECT_GE(::fcntl(pipe.read, F_GETFD), 0) << "the caller's descriptor stays open";
    }
}

TEST(InputStreamTest, InputFromAnotherProcessIsPassedOnAsItComes) {
    // More than every pipe on the way holds: the copy has to go on while the child runs.
    constexpr std::size_t kSize = 8 << 20;
    for (bool nonblocking : {false, true}) {
        TestPipe pipe;
        if (nonblocking)
            ::fcntl(pipe.read, F_SETFL, ::fcntl(pipe.read, F_GETFL) | O_NONBLOCK);
        pid_t writer =
            StartHelper({kWriteStreams, "sleep=50", "out=" + std::to_string(kSize)}, pipe.write, 2);
        TestPipe::Close(pipe.write);
        const std::string output = RunWithInputFrom(pipe.read);
        EXPECT_TRUE(SameBytes(output, Pattern(kSize))) << "nonblocking " << nonblocking;
        EXPECT_EQ(WaitFor(writer), 0);
    }
}

TEST(InputStreamTest, EndlessInputIsReadOnlyAsFarAsTheChildTakesIt) {
    TemporaryFolder folder;
    TestPipe pipe;
    const std::string report = folder / "writer.err";
    const int reportFd = ::open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid_t writer = StartHelper({HELPER_WRITE_FOREVER}, pipe.write, reportFd);
    ::close(reportFd);
    TestPipe::Close(pipe.write);

    // The child takes 1000 bytes and ends; the run must end too, though input never does.
    const std::string output = RunWithInputFrom(pipe.read, kWriteStreams + " take=1000 out=3");
    EXPECT_EQ(output, Pattern(3));
    TestPipe::Close(pipe.read);
    EXPECT_EQ(WaitFor(writer), 0);

    // What the writer got rid of is what the runner read plus what the pipes on the way
    // held: a few MiB at most, not an ever growing copy.
    unsigned long long written = 0;
    ASSERT_EQ(std::sscanf(ReadWholeFile(report).c_str(), "wrote %llu", &written), 1);
    EXPECT_LT(written, 4ull << 20);
}

TEST(InputStreamTest, SourceAtItsEndClosesTheChildsInputAtOnce) {
    RunHooks hooks;
    hooks.InputDescriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::string output, error;
    RunRedirected(kWriteStreams + " read", "ignored", output, error, hooks);
    EXPECT_EQ(error, "0\n");
    ::close(hooks.InputDescriptor);
}

} // namespace
