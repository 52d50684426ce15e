/*
 * Checks that a program started detached runs in the caller's current folder, is not left as a
 * child of the test process, and leaves no descriptor open. A failed start returns an error number
 * instead. Each test switches into a fresh temporary folder and counts descriptors in SetUp.
 * ExpectNothingLeftBehind then compares that count and checks that no child exists. Because
 * nothing waits for the program, its result is read from a file it writes, polled by WaitForFile.
 */
#include "ProcessStart.posix.h"
#include "TestSupport.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>

namespace {

// The detached program is not ours to wait for; its file shows that it ran.
std::string WaitForFile(const std::string& path) {
    // Up to 30,000 tries of 1 ms each, about 30 seconds, before reading whatever is there.
    for (int tries = 0; tries < 30000 && !std::filesystem::exists(path); ++tries) {
        timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
    return ReadWholeFile(path);
}

class StartDetachedTest : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    CurrentFolderKeeper keep;
    int descriptors = 0;

    void SetUp() override {
        std::filesystem::current_path(folder.Path());
        // The count is taken after the folder change, so later comparisons see only what a start
        // leaves open.
        descriptors = OpenDescriptorCount();
    }
    void ExpectNothingLeftBehind() {
        EXPECT_TRUE(::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD);
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
    }
};

TEST_F(StartDetachedTest, RunsInTheCurrentFolderAndLeavesNoChild) {
    ASSERT_EQ(StartDetached(std::string(HELPER_PRINT_CWD) + " started.txt"), 0);
    ExpectNothingLeftBehind();
    EXPECT_EQ(WaitForFile(folder / "started.txt"), folder.Path());
}

TEST_F(StartDetachedTest, TakesArgumentsAlreadySplit) {
    ASSERT_EQ(StartDetachedArguments({HELPER_PRINT_CWD, "name with \"quotes\" and blanks"}), 0);
    ExpectNothingLeftBehind();
    EXPECT_EQ(WaitForFile(folder / "name with \"quotes\" and blanks"), folder.Path());
}

TEST_F(StartDetachedTest, MissingProgramGivesErrorNumber2) {
    EXPECT_EQ(StartDetached("velbrask-no-such-editor file.txt"), ENOENT);
    // An empty argument list fails like a missing program.
    EXPECT_EQ(StartDetachedArguments({}), ENOENT);
    ExpectNothingLeftBehind();
}

TEST_F(StartDetachedTest, ProgramThatCannotRunGivesItsErrorNumber) {
    WriteWholeFile(folder / "bad-format", "neither a program nor a script");
    // owner_all includes execute permission, so the start fails on the file's format with ENOEXEC
    // and not on access.
    std::filesystem::permissions(folder / "bad-format", std::filesystem::perms::owner_all);
    EXPECT_EQ(StartDetached("./bad-format"), ENOEXEC);
    ExpectNothingLeftBehind();
}

} // namespace
