// Saves killed part-way: a Save stopped at a chosen moment (the companion of an in-place
// rewrite made durable, the temporary file of a rename created) and then killed, and
// rounds of Saves killed at random moments. After any of them the next Load sees the old
// or the new contents whole and leaves no file of the killed Save behind.
#include "JobSettings.h"
#include "KillRounds.posix.h"
#include "SettingsFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace kill_rounds;

// What a Save of NewJob() makes of OldContents(), from a Save into a copy.
std::string NewContents(const std::string& scratch) {
    WriteBytes(scratch, OldContents());
    JobSettings job = NewJob();
    JobSettingsControls controls(job);
    SaveSettings(scratch, controls);
    return ReadBytes(scratch);
}

std::string Load(const std::string& path) {
    JobSettings job;
    JobSettingsControls controls(job);
    return LoadSettings(path, controls);
}

// The in-place Save of `path` stopped once its companion in `companionFolder` is durable:
// while the saver lives, a Load leaves its companion alone; once it is killed, and the
// file torn as a kill in the rewrite leaves it, a Load through `loadPath` completes the
// Save from the companion and says so, and the companion is gone. "" when all holds,
// else what did not.
std::string InterruptedRewriteIsCompleted(const std::string& path, const std::string& loadPath,
                                          const std::string& companionFolder,
                                          const std::string& newContents) {
    const StoppedSaver saver = StopSaverAt(path, companionFolder, IN_CLOSE_WRITE, ".save");
    if (saver.Pid < 0)
        return "the Save was not caught with its companion";
    const std::string whileAlive = Load(loadPath);
    const bool companionKept = std::filesystem::exists(saver.File);
    Kill(saver.Pid);
    if (!whileAlive.empty() || !companionKept)
        return "a live writer's companion was used or removed";
    if (!Tear(path, newContents))
        return "cannot tear the file";
    const std::string notice = Load(loadPath);
    if (notice != InterruptedSaveNotice(loadPath))
        return "the notice was \"" + notice + "\"";
    if (ReadBytes(path) != newContents)
        return "the file does not hold the new contents whole";
    if (std::filesystem::exists(saver.File))
        return "the companion is left";
    if (!Load(loadPath).empty())
        return "a second Load completed again";
    return "";
}

// Runs `action` as a user without special rights (in a child when this process is the
// superuser, who may write anywhere); its answer, "" for success.
template <typename Action> std::string AsOrdinaryUser(Action action) {
    if (::geteuid() != 0)
        return action();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string answer = "cannot become an ordinary user";
        if (::setgid(65534) == 0 && ::setuid(65534) == 0)
            answer = action();
        (void)!::write(pipeEnds[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return answer;
}

class InterruptedSave : public ::testing::Test {
  protected:
    TempFolder folder_;
    EnvironmentKeeper stateHome_{"XDG_STATE_HOME"};
};

// A file with a second name is rewritten in place, its companion beside it; a Load
// through the other name finds it too.
TEST_F(InterruptedSave, InPlaceRewriteOfAHardLinkedFileIsCompletedFromItsCompanion) {
    const std::string path = folder_ / "job.ini";
    const std::string newContents = NewContents(folder_ / "scratch.ini");
    std::filesystem::remove(folder_ / "scratch.ini");
    WriteBytes(path, OldContents());
    ASSERT_EQ(::link(path.c_str(), (folder_ / "other-name.ini").c_str()), 0);
    ::setenv("XDG_STATE_HOME", (folder_ / "state").c_str(), 1);
    EXPECT_EQ(InterruptedRewriteIsCompleted(path, folder_ / "other-name.ini", folder_.Path(),
                                            newContents),
              "");
    EXPECT_EQ(std::filesystem::hard_link_count(path), 2u);
    // The user's state folder (made here by the Load) aside, no companion is left.
    std::vector<std::string> entries = kill_rounds::EntriesOf(folder_.Path());
    entries.erase(std::remove(entries.begin(), entries.end(), "state"), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"job.ini", "other-name.ini"}));
}

// A shared file in a folder of someone else's, which takes no new file: the companion
// goes to the user's state folder, with the file's path in it.
TEST_F(InterruptedSave, InPlaceRewriteInAClosedFolderIsCompletedFromTheStateFolder) {
    const std::string newContents = NewContents(folder_ / "scratch.ini");
    ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);
    const std::string closed = folder_ / "closed";
    const std::string state = folder_ / "state";
    ASSERT_EQ(::mkdir(closed.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(state.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(state.c_str(), 0777), 0);
    const std::string path = closed + "/job.ini";
    WriteBytes(path, OldContents());
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);
    EXPECT_EQ(AsOrdinaryUser([&] {
                  ::setenv("XDG_STATE_HOME", state.c_str(), 1);
                  const std::string companions = state + "/velbrask";
                  if (::mkdir(companions.c_str(), 0700) != 0)
                      return std::string("cannot make the state folder");
                  std::string problem =
                      InterruptedRewriteIsCompleted(path, path, companions, newContents);
                  if (problem.empty() && !kill_rounds::EntriesOf(companions).empty())
                      problem = "the state folder is not empty";
                  return problem;
              }),
              "");
    ::chmod(closed.c_str(), 0755);
    EXPECT_EQ(kill_rounds::EntriesOf(closed), std::vector<std::string>{"job.ini"});
}

// The rename route's new file, left by a writer killed before the rename: kept while the
// writer lives, removed by the next Load at once (it is seconds old, not hours), and by a
// Save that changes nothing in the file as well.
TEST_F(InterruptedSave, TemporaryFileOfAKilledWriterGoesAtTheNextLoadOrSave) {
    const std::string path = folder_ / "job.ini";
    const std::string newContents = NewContents(folder_ / "scratch.ini");
    std::filesystem::remove(folder_ / "scratch.ini");
    for (const bool bySave : {false, true}) {
        const StoppedSaver saver = StopSaverAt(path, folder_.Path(), IN_CREATE, ".tmp");
        ASSERT_GE(saver.Pid, 0);
        EXPECT_TRUE(Load(path).empty());
        EXPECT_TRUE(std::filesystem::exists(saver.File)) << "a live writer's file was removed";
        Kill(saver.Pid);
        if (bySave) {
            JobSettings job = NewJob();
            JobSettingsControls controls(job);
            EXPECT_TRUE(SaveSettings(path, controls).empty());
        } else {
            EXPECT_TRUE(Load(path).empty());
        }
        EXPECT_EQ(kill_rounds::EntriesOf(folder_.Path()), std::vector<std::string>{"job.ini"})
            << "by Save " << bySave;
        EXPECT_EQ(ReadBytes(path), bySave ? newContents : OldContents());
    }
}

// Files of the companions' naming whose writer is gone: those cut short before their
// header was whole are removed (the rewrite had not begun, the file is as it was); one
// that holds something else is not ours and stays.
TEST_F(InterruptedSave, OnlyCompanionsAreTakenForCompanions) {
    const std::string path = folder_ / "job.ini";
    WriteBytes(path, "[Setting]\nExeFile=sort\n");
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string stem = ".job.ini." + std::to_string(gone) + "-1-";
    const std::vector<std::pair<std::string, bool>> files = {
        {"", false}, {"velbrask comp", false}, {"my own notes\n", true}};
    for (std::size_t i = 0; i < files.size(); ++i)
        WriteBytes(folder_ / (stem + std::to_string(i) + ".save"), files[i].first);
    EXPECT_TRUE(Load(path).empty());
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(std::filesystem::exists(folder_ / (stem + std::to_string(i) + ".save")),
                  files[i].second)
            << files[i].first;
    EXPECT_EQ(ReadBytes(path), "[Setting]\nExeFile=sort\n");
}

// Saves of a hard-linked file killed at random moments, small and large: the next Load
// never sees a torn file and nothing is left behind. (bench/settings_bench.cpp runs many
// more rounds and reports the figures.)
TEST_F(InterruptedSave, SavesKilledAtRandomMomentsLeaveOldOrNewContentsWhole) {
    struct Case {
        std::size_t Bytes;
        int Rounds;
    };
    for (const Case& c : {Case{4096, 40}, Case{1000000, 10}}) {
        TempFolder folder;
        const KillRoundsResult result =
            RunKillRounds(HELPER_SAVE_LOOP, folder.Path(), c.Bytes, true, c.Rounds,
                          20 + static_cast<unsigned>(c.Bytes));
        EXPECT_EQ(result.Rounds, c.Rounds);
        EXPECT_EQ(result.Torn, 0) << c.Bytes;
        EXPECT_EQ(result.Leftovers, 0) << testing::PrintToString(result.LeftNames);
        EXPECT_EQ(result.HelperFailed, 0);
        std::cout << c.Bytes << " bytes: " << result.Completed
                  << " of the rounds' Loads completed an interrupted Save\n";
    }
}

} // namespace
