// The parameter-file editor's start on Windows: the line as it stands, in the current
// folder, not waited for; a failed start gives the system's error number.
#include "ProgramStart.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// The started program is not ours to wait for; its file shows that it ran.
std::string WaitForFile(const std::string& path) {
    for (int tries = 0; tries < 3000 && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
         ++tries)
        Sleep(10);
    return ReadWholeFile(path);
}

class StartDetachedTest : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    CurrentFolderKeeper keep;

    void SetUp() override { SetCurrentDirectoryA(folder.Path().c_str()); }
};

TEST_F(StartDetachedTest, RunsTheLineInTheCurrentFolder) {
    ASSERT_EQ(StartDetached(std::string(HELPER_PRINT_CWD) + " started.txt"), 0);
    EXPECT_EQ(WaitForFile(folder / "started.txt"), folder.Path());
}

TEST_F(StartDetachedTest, FailedStartGivesTheSystemsErrorNumber) {
    // "実行できません (2)" for an editor that is not there.
    EXPECT_EQ(StartDetached("velbrask-no-such-editor.exe file.txt"), ERROR_FILE_NOT_FOUND);
    WriteWholeFile(folder / "not-a-program.exe", "neither a program nor a script");
    EXPECT_EQ(StartDetached(folder / "not-a-program.exe"), ERROR_BAD_EXE_FORMAT);
}

} // namespace
