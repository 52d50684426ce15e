/*
 * Tests the failure side of RunRedirected and what any run leaves behind. It covers the text
 * OSErrorMessage builds for an error number and the EOSError raised when a program cannot be
 * started. After a normal, failed, throwing or abandoned run it checks for no extra open
 * descriptor, no unreaped child, no surviving job process and no extra thread. Descriptor, child
 * and thread counts are taken before each run and compared with the counts after it.
 */
#include "ConsoleRedirect.h"
#include "TestSupport.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace {

// True while this process has any child: waitpid with -1 and WNOHANG fails with ECHILD only when
// there is none, returns 0 for a child still running, and reaps an exited child in the same call.
bool HasChildren() {
    return !(::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD);
}

// Counts this process's threads as the entries under /proc/self/task, one per thread.
int ThreadCount() {
    int threads = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
        ++threads;
    return threads;
}

TEST(OSErrorMessageTest, NumberAndSystemTextOrTheGeneralFailure) {
    EXPECT_EQ(OSErrorMessage(0), "OS 機能呼び出しの失敗");
    // The system text loses its trailing full stops, blanks and control characters.
    EXPECT_EQ(OSErrorMessage(ENOENT), "システムエラー。コード：2.\r\nNo such file or directory");
    EXPECT_EQ(OSErrorMessage(EACCES), "システムエラー。コード：13.\r\nPermission denied");
    EOSError error(0);
    EXPECT_EQ(error.ErrorCode, 0);
    EXPECT_STREQ(error.what(), "OS 機能呼び出しの失敗");
}

class StartFailureTest : public ::testing::Test {
  protected:
    TemporaryFolder folder;

    void SetUp() override {
        WriteWholeFile(folder / "not-executable", "data");
        WriteWholeFile(folder / "bad-format", "neither a program nor a script");
        // owner_all makes the file executable, so starting it fails with ENOEXEC because it is
        // neither a binary nor a script, rather than with EACCES.
        std::filesystem::permissions(folder / "bad-format", std::filesystem::perms::owner_all);
    }
};

TEST_F(StartFailureTest, RaisesWithTheErrorNumberAndLeavesNothingBehind) {
    struct Case {
        std::string line;
        int error;
    };
    // A line of blanks names no program and is reported with ENOENT, the same as a missing one.
    for (const Case& c :
         {Case{"velbrask-no-such-program -v", ENOENT}, Case{folder / "missing", ENOENT},
          Case{"    ", ENOENT}, Case{folder / "not-executable", EACCES},
          Case{folder / "bad-format x", ENOEXEC}}) {
        const int descriptors = OpenDescriptorCount();
        // Both texts start non-empty to show that a failed start empties them rather than leaving
        // them as they were.
        std::string output = "old output", error = "old error";
        try {
            RunRedirected(c.line, "input", output, error);
            ADD_FAILURE() << "no EOSError for " << c.line;
        } catch (const EOSError& failure) {
            EXPECT_EQ(failure.ErrorCode, c.error) << c.line;
            EXPECT_EQ(failure.what(), OSErrorMessage(c.error));
        }
        EXPECT_EQ(output, "");
        EXPECT_EQ(error, "");
        EXPECT_EQ(OpenDescriptorCount(), descriptors) << c.line;
        EXPECT_FALSE(HasChildren()) << c.line;
    }
}

TEST(RunRedirectedResourcesTest, SuccessfulRunLeavesNoDescriptorAndNoChild) {
    const int descriptors = OpenDescriptorCount();
    std::string output, error;
    RunRedirected(std::string(HELPER_WRITE_STREAMS) + " out=100 err=100 read", "x", output, error);
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
    EXPECT_FALSE(HasChildren());
}

TEST(RunRedirectedResourcesTest, HookThatThrowsEndsTheChildAndLeavesNothingBehind) {
    const int descriptors = OpenDescriptorCount();
    std::string output, error;
    RunHooks hooks;
    // The hook throws on its first call while the child sleeps, so the exception has to end the
    // child and close the pipes on its way out of RunRedirected.
    hooks.ProcessMessages = [] { throw std::runtime_error("abandoned"); };
    EXPECT_THROW(
        RunRedirected(std::string(HELPER_WRITE_STREAMS) + " sleep=60000", "", output, error, hooks),
        std::runtime_error);
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
    EXPECT_FALSE(HasChildren());
}

TEST(RunRedirectedResourcesTest, AbandonedRunEndsEveryProcessOfTheJob) {
    std::string pids, unused;
    RunHooks hooks;
    hooks.OnOutput = [&](const char* data, std::size_t size) { pids.append(data, size); };
    hooks.ProcessMessages = [&] {
        // Throws only once the helper's first line, with its two pids, has come, so the test knows
        // both processes before the run is abandoned.
        if (pids.find('\n') != std::string::npos)
            throw std::runtime_error("abandoned");
    };
    EXPECT_THROW(
        RunRedirected(std::string(HELPER_LEAVE_BACKGROUND) + " 0 60000", "", unused, unused, hooks),
        std::runtime_error);
    pid_t program = 0, background = 0;
    std::istringstream(pids) >> program >> background;
    ASSERT_GT(background, 0);
    // The background process is expected to end as well, although it is not the direct child:
    // abandoning the run ends the whole job.
    EXPECT_TRUE(EndsSoon(program));
    EXPECT_TRUE(EndsSoon(background));
    EXPECT_FALSE(HasChildren());
}

// The pipes' readers are gone when the run returns, however it ends: by itself, after the
// quiet time while a process left behind holds the output, stopped during a flood, or
// abandoned by a hook while a reader waits for its pipe or for room in a full queue.
TEST(RunRedirectedResourcesTest, NoReaderThreadOutlivesTheRun) {
    struct Case {
        const char* name;
        std::string line;
        int stopAfter;  // chunks taken before the stop is asked for; -1 never
        int throwAfter; // chunks taken before the sink throws; -1 never
        bool messagesThrow;
    };
    const std::string writeStreams = HELPER_WRITE_STREAMS;
    const std::string forever = HELPER_WRITE_FOREVER;
    const Case cases[] = {
        {"ends by itself", writeStreams + " out=100000 err=100", -1, -1, false},
        {"quiet end", std::string(HELPER_LEAVE_BACKGROUND) + " 0 0 100", -1, -1, false},
        {"stopped in a flood", forever, 50, -1, false},
        {"sink throws in a flood", forever, -1, 50, false},
        {"hook throws while silent", writeStreams + " sleep=60000", -1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int threads = ThreadCount();
        int chunks = 0;
        std::string output, error;
        RunHooks hooks;
        hooks.OnOutput = [&](const char* data, std::size_t size) {
            // Keeps only the first 64 bytes of each chunk: that is enough for the pid line of the
            // quiet-end case, while in the flood cases the text would otherwise grow without end.
            output.append(data, std::min<std::size_t>(size, 64));
            if (++chunks == c.throwAfter)
                throw std::runtime_error("abandoned");
        };
        hooks.StopRequested = [&] {
            return c.stopAfter >= 0 && chunks >= c.stopAfter ? SIGTERM : 0;
        };
        hooks.ProcessMessages = [&] {
            // Slow, so that the readers fill the queue and wait for room.
            ::usleep(2000);
            if (c.messagesThrow)
                throw std::runtime_error("abandoned");
        };
        try {
            RunRedirected(c.line, "", output, error, hooks);
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(ThreadCount(), threads);
        pid_t program = 0, background = 0;
        // The quiet-end case leaves a background process holding the output; it is killed here so
        // that it does not outlive the test.
        if (std::istringstream(output) >> program >> background && background > 0)
            ::kill(background, SIGKILL);
    }
}

} // namespace
