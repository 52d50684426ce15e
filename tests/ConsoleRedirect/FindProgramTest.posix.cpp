/*
 * Tests how FindProgram turns a program name into a path. A bare name is tried in the current
 * folder first and then along PATH, and a name with a slash is used as it stands. A failure
 * returns an errno value and leaves the output string untouched. The fixture puts copies of one
 * helper in the current folder and on PATH, plus a plain non-executable file, and restores the
 * folder and PATH after each test.
 */
#include "FindProgram.posix.h"
#include "TestSupport.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

class FindProgramTest : public ::testing::Test {
  protected:
    TemporaryFolder here;
    TemporaryFolder onPath;
    CurrentFolderKeeper keepFolder;
    // Brings PATH back after each test, since SetUp sets it to a folder that does not exist
    // followed by onPath, so a search along PATH has to pass over the missing entry.
    EnvironmentKeeper keepPath{"PATH"};

    void SetUp() override {
        CopyProgram(HELPER_EXIT_WITH, here / "tool");
        CopyProgram(HELPER_EXIT_WITH, onPath / "tool");
        CopyProgram(HELPER_EXIT_WITH, onPath / "only-on-path");
        WriteWholeFile(here / "plain-file", "not a program");
        ::setenv("PATH", ("/nonexistent:" + onPath.Path()).c_str(), 1);
        std::filesystem::current_path(here.Path());
    }
};

TEST_F(FindProgramTest, BareNameIsLookedForInTheCurrentFolderFirst) {
    std::string path;
    ASSERT_EQ(FindProgram("tool", path), 0);
    EXPECT_EQ(path, "./tool");
}

TEST_F(FindProgramTest, BareNameIsThenLookedForAlongPath) {
    std::string path;
    ASSERT_EQ(FindProgram("only-on-path", path), 0);
    EXPECT_EQ(path, onPath / "only-on-path");

    std::filesystem::current_path("/");
    ASSERT_EQ(FindProgram("tool", path), 0);
    EXPECT_EQ(path, onPath / "tool");
}

TEST_F(FindProgramTest, NameWithSlashIsTakenAsItStands) {
    std::string path;
    ASSERT_EQ(FindProgram("./tool", path), 0);
    EXPECT_EQ(path, "./tool");
    ASSERT_EQ(FindProgram(HELPER_ECHO_STDIN, path), 0);
    EXPECT_EQ(path, HELPER_ECHO_STDIN);
}

TEST_F(FindProgramTest, FailuresGiveTheirErrorNumber) {
    struct Case {
        const char* name;
        int error;
    };
    // plain-file exists but cannot be run, which gives EACCES; using it as a folder gives ENOTDIR;
    // an empty name gives ENOENT like a missing one.
    for (const Case& failure :
         {Case{"", ENOENT}, Case{"missing", ENOENT}, Case{"./missing", ENOENT},
          Case{"plain-file/x", ENOTDIR}, Case{"plain-file", EACCES}, Case{"./plain-file", EACCES},
          Case{"/tmp", EACCES}}) {
        std::string path = "unchanged";
        EXPECT_EQ(FindProgram(failure.name, path), failure.error) << failure.name;
        EXPECT_EQ(path, "unchanged");
    }
}

} // namespace
