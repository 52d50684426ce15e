// Runs recorded at once into one history: a run nested in a window's running job, a second
// window's run, and a velbrask-run --record process, all going at the same time. Each gets
// an entry of its own holding its own output.
#include "RunHistory.h"
#include "ScriptedFrontEnd.h"
#include "SettingsFile.h"
#include "TestFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

pid_t StartRecordingVelbraskRun(const std::string& settingsFile) {
    std::vector<std::string> arguments = {VELBRASK_RUN, "--record", settingsFile};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int ExitStatusOf(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(WindowLogicHistoryConcurrentTest, RunsAtOnceEachGetAnEntryOfTheirOwn) {
    EnvironmentKeeper stateKeeper("XDG_STATE_HOME");
    CurrentFolderKeeper folderKeeper;
    TemporaryFolder folder;
    RestoreEnvironment("XDG_STATE_HOME", (folder / "state").c_str());
    const std::string go = folder / "go";

    // Every job writes its name, waits until all have started, and writes it again.
    auto job = [&](const std::string& name) {
        std::string hex;
        for (const unsigned char c : name) {
            const char* digits = "0123456789abcdef";
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
        return "outhex=" + hex + " wait=" + go + " outhex=" + hex;
    };
    auto setJob = [&](ScriptedFrontEnd& front, const std::string& name) {
        front.SetText(SettingKey::ExeFile, HELPER_WRITE_STREAMS);
        front.SetText(SettingKey::Para, job(name));
        front.SetText(SettingKey::Folder, folder.Path());
    };

    JobSettings terminalJob;
    terminalJob.ExeFile = HELPER_WRITE_STREAMS;
    terminalJob.Para = job("terminal");
    terminalJob.Folder = folder.Path();
    JobSettingsControls controls(terminalJob);
    SaveSettings(folder / "terminal.ini", controls);

    ScriptedFrontEnd first, second;
    first.Logic->FormCreate();
    second.Logic->FormCreate();
    const pid_t terminal = StartRecordingVelbraskRun(folder / "terminal.ini");

    // While the first window's job waits: the same window runs another job nested in it,
    // the second window runs one too; once all four are recorded as running, they go on.
    int stage = 0;
    first.WhileRunning = [&] {
        if (stage == 0) {
            stage = 1;
            setJob(first, "nested");
            first.Logic->RunGuarded([&] { first.Logic->Button7Click(); });
        } else if (stage == 1) {
            stage = 2;
            setJob(second, "second");
            second.Logic->RunGuarded([&] { second.Logic->Button7Click(); });
        }
    };
    second.WhileRunning = [&] {
        if (ListHistory(folder / "state" + "/velbrask").Entries.size() == 4)
            WriteWholeFile(go, "");
    };
    setJob(first, "outer");
    first.Logic->RunGuarded([&] { first.Logic->Button7Click(); });
    EXPECT_EQ(ExitStatusOf(terminal), 0);
    EXPECT_TRUE(first.Errors.empty());
    EXPECT_TRUE(second.Errors.empty());

    const HistoryListing listing = ListHistory(folder / "state" + "/velbrask");
    EXPECT_TRUE(listing.Notes.empty());
    ASSERT_EQ(listing.Entries.size(), 4u);
    std::set<std::string> outputs;
    std::set<std::uint64_t> numbers;
    for (const HistoryEntry& entry : listing.Entries) {
        EXPECT_EQ(entry.Facts.Ending, RunEnding::Exited);
        numbers.insert(entry.Number);
        outputs.insert(ReadWholeFile(entry.OutputFile()));
    }
    EXPECT_EQ(numbers.size(), 4u);
    EXPECT_EQ(outputs, (std::set<std::string>{"outerouter", "nestednested", "secondsecond",
                                              "terminalterminal"}));
}

} // namespace
