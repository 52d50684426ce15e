// Standard input streamed into a program that reads it slowly, a little at a time: the
// pipe to it stays nearly full, so most writes take only part of what is held, and
// every byte must still arrive once and in order.
#include "ConsoleRedirect.h"
#include "SameBytes.h"
#include "StartHelper.posix.h"
#include "TestSupport.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

constexpr std::size_t kSize = 8 << 20;
// 4 KiB per read with a pause after each: far slower than the runner feeds it.
const std::string kSlowReader = std::string(HELPER_SLOW_ECHO) + " 4096 100";

std::string RunSlowReaderWithInputFrom(int source) {
    RunHooks hooks;
    hooks.InputDescriptor = source;
    std::string output, error;
    RunResult result;
    EXPECT_TRUE(RunRedirected(kSlowReader, "", output, error, hooks, &result));
    EXPECT_EQ(error, "");
    EXPECT_EQ(result.ExitStatus, 0);
    return output;
}

TEST(SlowReaderTest, EveryByteOfAFileReachesASlowReader) {
    TemporaryFolder folder;
    const std::string path = folder / "input";
    WriteWholeFile(path, Pattern(kSize));
    const int source = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(source, 0);
    EXPECT_TRUE(SameBytes(RunSlowReaderWithInputFrom(source), Pattern(kSize)));
    ::close(source);
}

TEST(SlowReaderTest, EveryByteFromAnotherProcessReachesASlowReader) {
    for (bool nonblocking : {false, true}) {
        SCOPED_TRACE(nonblocking ? "nonblocking source" : "blocking source");
        TestPipe pipe;
        if (nonblocking)
            ::fcntl(pipe.read, F_SETFL, ::fcntl(pipe.read, F_GETFL) | O_NONBLOCK);
        pid_t writer = StartHelper({HELPER_WRITE_STREAMS, "out=" + std::to_string(kSize)},
                                   pipe.write, STDERR_FILENO);
        TestPipe::Close(pipe.write);
        EXPECT_TRUE(SameBytes(RunSlowReaderWithInputFrom(pipe.read), Pattern(kSize)));
        TestPipe::Close(pipe.read);
        int status = 0;
        while (::waitpid(writer, &status, 0) < 0 && errno == EINTR) {
        }
        EXPECT_EQ(status, 0);
    }
}

} // namespace
