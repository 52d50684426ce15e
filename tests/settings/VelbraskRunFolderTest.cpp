// velbrask-run with a job whose folder cannot be entered: it says so and runs nothing.
#include "ConsoleRedirect.h"
#include "JobSettings.h"
#include "SettingsFile.h"
#include "TempFolder.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(VelbraskRunFolder, FolderThatCannotBeEnteredEndsWith125AndRunsNothing) {
    TempFolder folder;
    WriteBytes(folder / "a-file", "");
    struct Case {
        std::string folder;
        int errorCode;
    };
    for (const Case& c : {Case{folder / "missing", ENOENT}, Case{folder / "a-file", ENOTDIR}}) {
        JobSettings job;
        job.ExeFile = HELPER_PRINT_CWD;
        job.Para = folder / "ran-in"; // the helper writes the folder it ran in here
        job.Folder = c.folder;
        JobSettingsControls controls(job);
        SaveSettings(folder / "job.ini", controls);

        std::string output, error;
        RunResult result;
        RunRedirected("\"" VELBRASK_RUN "\" \"" + (folder / "job.ini") + "\"", "", output, error,
                      {}, &result);
        EXPECT_EQ(result.ExitStatus, 125) << c.folder;
        EXPECT_EQ(output, "");
        EXPECT_EQ(error, "velbrask-run: フォルダ " + c.folder + " に移動できません。\r\n" +
                             OSErrorMessage(c.errorCode) + "\n");
        EXPECT_FALSE(std::filesystem::exists(folder / "ran-in"));
    }
}

} // namespace
