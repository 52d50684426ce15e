// Every Execute in the window recorded into the history of runs, with real children and a
// state folder of the test's own: what each run keeps, the 実行 menu's switch, the user's
// limits after each run, and a history that cannot be written.
#include "CommandLine.h"
#include "HistoryRecording.h"
#include "RunHistory.h"
#include "ScriptedFrontEnd.h"
#include "SettingsFile.h"
#include "TestFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const std::string Done = "終了しました";

class WindowLogicHistoryTest : public ::testing::Test {
  protected:
    WindowLogicHistoryTest() { RestoreEnvironment("XDG_STATE_HOME", (folder_ / "state").c_str()); }
    std::unique_ptr<ScriptedFrontEnd> NewWindow() {
        auto front = std::make_unique<ScriptedFrontEnd>();
        front->Logic->FormCreate();
        return front;
    }
    void Execute(ScriptedFrontEnd& front, const std::string& program, const std::string& parameters,
                 const std::string& input = "") {
        front.SetText(SettingKey::ExeFile, program);
        front.SetText(SettingKey::Para, parameters);
        front.SetText(SettingKey::Folder, folder_.Path());
        front.Input = input;
        front.Logic->RunGuarded([&front] { front.Logic->Button7Click(); });
    }
    std::string StateFolder() const { return folder_ / "state" + "/velbrask"; }
    std::vector<HistoryEntry> Entries() const { return ListHistory(StateFolder()).Entries; }

    EnvironmentKeeper stateKeeper_{"XDG_STATE_HOME"};
    CurrentFolderKeeper folderKeeper_;
    TemporaryFolder folder_;
};

// Each way a run ends, with the input as sent and the outputs as the program wrote them
// (CR LF and escapes kept, not as the boxes show them).
TEST_F(WindowLogicHistoryTest, EveryExecuteIsRecordedWithWhatItRanAndHowItEnded) {
    struct Case {
        std::string Program, Parameters, Input;
        RunEnding Ending;
        int ExitCode, Signal;
        std::string Output, Error;
    };
    const Case cases[] = {
        {HELPER_ECHO_STDIN, "", "typed\r\nlast", RunEnding::Exited, 0, 0, "typed\r\nlast", ""},
        {HELPER_WRITE_STREAMS, "outhex=1b5b33316d720d0a errhex=650d", "", RunEnding::Exited, 0, 0,
         "\x1b[31mr\r\n", "e\r"},
        {HELPER_EXIT_WITH, "3", "", RunEnding::Exited, 3, 0, "", ""},
        {HELPER_EXIT_WITH, "signal 9", "", RunEnding::Signalled, 128 + 9, 9, "", ""},
        {folder_ / "no-such-program", "", "", RunEnding::StartFailed, 0, 0, "", ""},
    };
    auto front = NewWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Program + " " + c.Parameters);
        Execute(*front, c.Program, c.Parameters, c.Input);
        const std::vector<HistoryEntry> entries = Entries();
        ASSERT_FALSE(entries.empty());
        const HistoryEntry& entry = entries.front();
        const RunFacts& facts = entry.Facts;
        EXPECT_EQ(facts.Ending, c.Ending);
        if (c.Ending == RunEnding::StartFailed) {
            EXPECT_NE(facts.StartError, "");
        } else {
            EXPECT_EQ(facts.ExitCode, c.ExitCode);
            EXPECT_EQ(facts.Signal, c.Signal);
        }
        EXPECT_EQ(facts.CommandLine, ComposeCommandLine(front->Logic->CurrentJob()));
        EXPECT_EQ(facts.Folder, folder_.Path());
        EXPECT_EQ(ReadWholeFile(entry.InputFile()), c.Input);
        EXPECT_EQ(ReadWholeFile(entry.OutputFile()), c.Output);
        EXPECT_EQ(ReadWholeFile(entry.ErrorFile()), c.Error);
        // The run's settings load as any job's.
        JobSettings loaded;
        JobSettingsControls controls(loaded);
        LoadSettings(entry.SettingsFile(), controls);
        EXPECT_EQ(loaded.ExeFile, c.Program);
        EXPECT_EQ(loaded.Para, c.Parameters);
    }
    EXPECT_EQ(Entries().size(), std::size(cases));
    // Recording told nothing: only the runs' own boxes.
    for (const std::string& message : front->Messages)
        EXPECT_EQ(message, Done);
}

TEST_F(WindowLogicHistoryTest, TheSwitchIsOnByDefaultRememberedForTheUserAndOffRecordsNothing) {
    auto first = NewWindow();
    EXPECT_TRUE(first->Logic->RecordingHistory());
    EXPECT_TRUE(first->MenuChecks["RecordHistory1"]);
    Execute(*first, HELPER_EXIT_WITH, "0");
    ASSERT_EQ(Entries().size(), 1u);

    // The limits stored beside the switch stay as they were.
    ASSERT_TRUE(WriteHistoryLimits(StateFolder(), HistoryLimits{50, 1 << 20}));
    first->Raise("RecordHistory1", WindowEvent::Click);
    EXPECT_FALSE(first->MenuChecks["RecordHistory1"]);
    EXPECT_FALSE(ReadHistoryRecording(StateFolder()));
    EXPECT_EQ(ReadHistoryLimits(StateFolder()).MaxRuns, 50u);
    Execute(*first, HELPER_EXIT_WITH, "0");
    EXPECT_EQ(Entries().size(), 1u);

    // The next window starts as the user left it.
    auto second = NewWindow();
    EXPECT_FALSE(second->Logic->RecordingHistory());
    EXPECT_FALSE(second->MenuChecks["RecordHistory1"]);
    Execute(*second, HELPER_EXIT_WITH, "0");
    EXPECT_EQ(Entries().size(), 1u);
    second->Raise("RecordHistory1", WindowEvent::Click);
    Execute(*second, HELPER_EXIT_WITH, "4");
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries().front().Facts.ExitCode, 4);
    EXPECT_TRUE(NewWindow()->Logic->RecordingHistory());
    EXPECT_EQ(first->Messages, std::vector<std::string>(2, Done));
}

// After each run the history keeps to the limits the user set, the newest runs staying.
TEST_F(WindowLogicHistoryTest, EachRunKeepsTheHistoryWithinTheUsersLimits) {
    auto front = NewWindow();
    Execute(*front, HELPER_EXIT_WITH, "0");
    ASSERT_TRUE(WriteHistoryLimits(StateFolder(), HistoryLimits{3, HistoryLimits().MaxBytes}));
    for (int code = 1; code <= 5; ++code)
        Execute(*front, HELPER_EXIT_WITH, std::to_string(code));
    const std::vector<HistoryEntry> entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(entries[std::size_t(i)].Facts.ExitCode, 5 - i);
}

// A history that cannot be written never fails a run: each run ends as it would, and the
// window says once that it is not recorded.
TEST_F(WindowLogicHistoryTest, AHistoryThatCannotBeWrittenIsToldOnceAndTheRunsGoOn) {
    auto front = NewWindow();
    WriteWholeFile(StateFolder() + "/history", "not a folder");
    Execute(*front, HELPER_WRITE_STREAMS, "outhex=6f6b");
    Execute(*front, HELPER_EXIT_WITH, "2");
    EXPECT_TRUE(front->Errors.empty());
    ASSERT_EQ(front->Messages.size(), 3u);
    EXPECT_EQ(front->Messages[0], Done);
    EXPECT_NE(front->Messages[1].find("実行履歴に記録できませんでした"), std::string::npos)
        << front->Messages[1];
    EXPECT_EQ(front->Messages[2], Done);
    EXPECT_EQ(front->Logic->ShownOutput().Output->Text(), "");
    EXPECT_EQ(front->RunPanel.rfind("終了コード 2", 0), 0u) << front->RunPanel;
}

} // namespace
