#include "ConsoleRedirect.h"
#include "TestSupport.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace {

bool HasChildren() {
    return !(::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD);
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
        std::filesystem::permissions(folder / "bad-format", std::filesystem::perms::owner_all);
    }
};

TEST_F(StartFailureTest, RaisesWithTheErrorNumberAndLeavesNothingBehind) {
    struct Case {
        std::string line;
        int error;
    };
    for (const Case& c :
         {Case{"velbrask-no-such-program -v", ENOENT}, Case{folder / "missing", ENOENT},
          Case{"    ", ENOENT}, Case{folder / "not-executable", EACCES},
          Case{folder / "bad-format x", ENOEXEC}}) {
        const int descriptors = OpenDescriptorCount();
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
        if (pids.find('\n') != std::string::npos)
            throw std::runtime_error("abandoned");
    };
    EXPECT_THROW(
        RunRedirected(std::string(HELPER_LEAVE_BACKGROUND) + " 0 60000", "", unused, unused, hooks),
        std::runtime_error);
    pid_t program = 0, background = 0;
    std::istringstream(pids) >> program >> background;
    ASSERT_GT(background, 0);
    EXPECT_TRUE(EndsSoon(program));
    EXPECT_TRUE(EndsSoon(background));
    EXPECT_FALSE(HasChildren());
}

} // namespace
