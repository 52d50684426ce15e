// velbrask-run with a job whose folder cannot be entered: it says so and runs nothing.
#include "ConsoleRedirect.h"
#include "JobSettings.h"
#include "SettingsFile.h"
#include "TempFolder.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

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

// An empty folder field is velbrask-run's own folder for a copy in a folder that can be
// written, and the folder it was started in for an installed one (its folder cannot be
// written: made so for an ordinary user; for root, the run is made as the user nobody).
TEST(VelbraskRunFolder, AnEmptyFolderIsTheOwnFolderOrInstalledTheStartFolder) {
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && !std::filesystem::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "setpriv is needed to run velbrask-run as another user";
    TempFolder folder;
    const auto everyone = std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                          std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                          std::filesystem::perms::others_exec;
    std::filesystem::permissions(folder.Path(), everyone);
    const std::string start = folder / "start";
    std::filesystem::create_directory(start);
    std::filesystem::permissions(start, everyone);
    JobSettings job;
    job.ExeFile = HELPER_PRINT_CWD;
    JobSettingsControls controls(job);
    SaveSettings(start + "/job.ini", controls);
    CurrentFolderKeeper keeper;
    std::filesystem::current_path(start);

    for (const bool installed : {false, true}) {
        const std::string bin = folder / (installed ? "installed" : "portable");
        std::filesystem::create_directory(bin);
        std::filesystem::copy_file(VELBRASK_RUN, bin + "/velbrask-run");
        std::string command = "\"" + bin + "/velbrask-run\" job.ini";
        if (installed && asRoot)
            command = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups " + command;
        else if (installed)
            std::filesystem::permissions(bin, everyone & ~std::filesystem::perms::owner_write);
        std::string output, error;
        RunResult result;
        RunRedirected(command, "", output, error, {}, &result);
        std::filesystem::permissions(bin, everyone);
        EXPECT_EQ(result.ExitStatus, 0) << error;
        EXPECT_EQ(output, installed ? start : bin) << "installed " << installed;
    }
}

} // namespace
