// Execute through the window logic with real children: the order of its end (boxes,
// "終了しました" box, status text), the input box's text, Stop, closing while a job runs,
// and a failed start.
#include "BoxRendering.h"
#include "DecodedOutput.h"
#include "ExecuteJob.h"
#include "OutputCapture.h"
#include "OutputFind.h"
#include "ProgramFolder.h"
#include "ScriptedFrontEnd.h"
#include "TestSupport.h"
#include "ViewOptions.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

const std::string Done = "終了しました";

// What a box shows of helper_write_streams' bytes: decoded as the window decodes them
// (control bytes hidden); the run's raw capture keeps them all.
std::string ShownPattern(std::size_t size) {
    auto raw = std::make_shared<OutputCapture>(1 << 20, DefaultSpillLimits(),
                                               OutputCapture::LineBreaks::AsReceived);
    const std::string bytes = Pattern(size);
    raw->Append(bytes.data(), bytes.size());
    raw->Finish();
    DecodedOutput decoded(raw, TerminalOptions{DefaultViewOptions().OverwriteLines, BoxTextEncoding()},
                          1 << 20);
    while (!decoded.Finished())
        decoded.CatchUp(SIZE_MAX);
    return decoded.Text();
}

// Puts the process-wide folders and the current directory back after a test.
struct FolderScope {
    std::string start = StartFolder;
    std::string program = ProgramFolder;
    bool readOnly = ProgramFolderReadOnly;
    CurrentFolderKeeper keeper;
    ~FolderScope() {
        StartFolder = start;
        ProgramFolder = program;
        ProgramFolderReadOnly = readOnly;
    }
};

class WindowLogicExecuteTest : public ::testing::Test {
  protected:
    void Job(const std::string& program, const std::string& parameters) {
        front_.SetText(SettingKey::ExeFile, program);
        front_.SetText(SettingKey::Para, parameters);
        front_.SetText(SettingKey::Folder, folder_.Path());
        front_.Log.clear();
    }
    void Execute() {
        front_.Logic->RunGuarded([this] { front_.Logic->Button7Click(); });
    }
    std::string& Shown(OutputBox box) { return front_.Boxes[box].Text; }

    CurrentFolderKeeper folderKeeper_;
    TemporaryFolder folder_;
    ScriptedFrontEnd front_;
};

TEST_F(WindowLogicExecuteTest, BoxesThenMessageThenStatus) {
    Job(HELPER_WRITE_STREAMS, "out=600 err=40");
    std::string statusWhileShown = "not shown";
    std::string outputWhileShown;
    bool stopWhileShown = true;
    front_.WhileMessageShown = [&] {
        statusWhileShown = front_.Status;
        outputWhileShown = Shown(OutputBox::Output);
        stopWhileShown = front_.StopEnabled;
    };
    Execute();
    // The job has ended: 停止 is off before the box comes up.
    EXPECT_FALSE(stopWhileShown);
    EXPECT_LT(front_.Place("stop:off"), front_.Place("message:" + Done));

    EXPECT_TRUE(front_.Errors.empty());
    ASSERT_EQ(front_.Messages, std::vector<std::string>{Done});
    // While the box is up the outputs are new and the status is still empty.
    EXPECT_EQ(statusWhileShown, "");
    EXPECT_EQ(outputWhileShown, ShownPattern(600));
    EXPECT_EQ(Shown(OutputBox::Error), ShownPattern(40));
    EXPECT_EQ(front_.Logic->ShownOutput().Output->Text(), Pattern(600));
    EXPECT_EQ(front_.Logic->ShownOutput().Error->Text(), Pattern(40));
    EXPECT_EQ(front_.Status, Done);

    const std::size_t cleared = front_.Place("status:");
    EXPECT_LT(cleared, front_.Place("begin:out"));
    EXPECT_LT(front_.Place("begin:out"), front_.Place("end:out"));
    EXPECT_LT(front_.Place("end:out"), front_.Place("end:err"));
    EXPECT_LT(front_.Place("end:err"), front_.Place("message:" + Done));
    EXPECT_LT(front_.Place("message:" + Done), front_.Place("status:" + Done));

    EXPECT_EQ(front_.RunPanel.rfind("終了コード 0（", 0), 0u) << front_.RunPanel;
    EXPECT_FALSE(front_.RunPanelFailure);
    EXPECT_TRUE(front_.StopEverEnabled);
    EXPECT_FALSE(front_.StopEnabled);
    EXPECT_FALSE(front_.Logic->Jobs().Any());
}

TEST_F(WindowLogicExecuteTest, TheInputBoxIsTheJobsStandardInput) {
    Job(HELPER_ECHO_STDIN, "");
    front_.Input = "first\nlast line without a break";
    Execute();
    EXPECT_EQ(Shown(OutputBox::Output), "first\nlast line without a break");
    EXPECT_EQ(Shown(OutputBox::Error), "");
    EXPECT_EQ(front_.Input, "first\nlast line without a break");
}

TEST_F(WindowLogicExecuteTest, ANonZeroExitCodeStandsOutButStillEndsNormally) {
    Job(HELPER_EXIT_WITH, "3");
    Execute();
    EXPECT_EQ(front_.Messages, std::vector<std::string>{Done});
    EXPECT_EQ(front_.RunPanel.rfind("終了コード 3（", 0), 0u) << front_.RunPanel;
    EXPECT_TRUE(front_.RunPanelFailure);
}

// 停止 clicked (it takes the focus) or Esc (the focus stays): after the stop the focus
// is where it was before the run, never on the button after 停止 (終了).
TEST_F(WindowLogicExecuteTest, AfterStopTheFocusGoesBackWhereItWas) {
    struct Case {
        std::string before; // focus when Execute starts
        std::string during; // focus when the stop comes
        std::string after;
    };
    for (const Case& c :
         {Case{"Button7", "Button11", "Button7"}, Case{"Edit2", "Button11", "Edit2"},
          Case{"", "Button11", "Button7"}, Case{"Button7", "Memo1", "Memo1"}}) {
        Job(HELPER_WRITE_FOREVER, "");
        front_.Focus = c.before;
        front_.EventDispatches = 0;
        front_.WhileRunning = [&] {
            if (front_.EventDispatches == 3) {
                front_.Focus = c.during;
                front_.Logic->Button11Click();
            }
        };
        Execute();
        EXPECT_EQ(front_.Status, "停止しました");
        EXPECT_EQ(front_.Focus, c.after) << c.before << " / " << c.during;
    }
}

TEST_F(WindowLogicExecuteTest, StopEndsTheJobAndKeepsItsOutput) {
    Job(HELPER_WRITE_FOREVER, "");
    front_.WhileRunning = [this] {
        if (front_.EventDispatches == 3) {
            EXPECT_TRUE(front_.StopEnabled);
            front_.Logic->Button11Click();
        }
    };
    Execute();
    EXPECT_TRUE(front_.Errors.empty());
    EXPECT_TRUE(front_.Messages.empty());
    EXPECT_EQ(front_.Status, "停止しました");
    // In the system's own words (RunStatusTextTest), both of which begin so.
    EXPECT_EQ(front_.RunPanel.rfind("停止", 0), 0u) << front_.RunPanel;
    EXPECT_TRUE(front_.RunPanelFailure);
    EXPECT_EQ(Shown(OutputBox::Output).substr(0, 4), "y\ny\n");
    EXPECT_FALSE(front_.StopEnabled);
}

TEST_F(WindowLogicExecuteTest, AJobThatStopsItselfIsShownAndStopEndsIt) {
    // (SIGTSTP, SIGTTIN and SIGTTOU do not stop a job in a session of its own.)
    for (const char* signal : {"STOP"}) {
        SCOPED_TRACE(signal);
        Job("sh", std::string("-c \"echo $$; kill -") + signal + " $$\"");
        std::string shown;
        front_.WhileRunning = [&] {
            // Given up after about 10 s: the suspended program was never told.
            if (shown.empty() &&
                (front_.RunPanel.rfind("一時停止中", 0) == 0 || front_.EventDispatches > 500)) {
                shown = front_.RunPanel;
                front_.Logic->Button11Click();
            }
        };
        Execute();
        EXPECT_EQ(shown,
                  "一時停止中: シグナル " + std::to_string(SIGSTOP) + " (停止 で終了します)");
        EXPECT_EQ(front_.Status, "停止しました");
        EXPECT_EQ(front_.RunPanel.rfind("停止: ", 0), 0u) << front_.RunPanel;
        const pid_t program = std::atoi(Shown(OutputBox::Output).c_str());
        ASSERT_GT(program, 0);
        EXPECT_FALSE(ProcessRuns(program));
    }
}

TEST_F(WindowLogicExecuteTest, ClosingWhileAJobRunsStopsItAndClosesAfterIt) {
    Job(HELPER_WRITE_FOREVER, "");
    bool mayCloseAtOnce = true;
    front_.WhileRunning = [&] {
        if (front_.EventDispatches == 2)
            mayCloseAtOnce = front_.Logic->CloseRequested();
    };
    Execute();
    EXPECT_FALSE(mayCloseAtOnce);
    EXPECT_EQ(front_.ExitQuestions, 1);
    EXPECT_TRUE(front_.Messages.empty());
    EXPECT_TRUE(front_.CloseLaterRequested);
    // The close that follows is not asked again.
    EXPECT_TRUE(front_.Logic->CloseRequested());
    EXPECT_EQ(front_.ExitQuestions, 1);
}

TEST_F(WindowLogicExecuteTest, ARefusedCloseLetsTheJobRunOn) {
    Job(HELPER_WRITE_STREAMS, "sleep=300 out=40");
    front_.ExitAnswer = false;
    bool mayClose = true;
    front_.WhileRunning = [&] {
        if (front_.EventDispatches == 1)
            mayClose = front_.Logic->CloseRequested();
    };
    Execute();
    EXPECT_FALSE(mayClose);
    EXPECT_EQ(front_.Messages, std::vector<std::string>{Done});
    EXPECT_EQ(Shown(OutputBox::Output), ShownPattern(40));
    EXPECT_FALSE(front_.CloseLaterRequested);
}

TEST_F(WindowLogicExecuteTest, AFailedStartLeavesBoxesAndStatusAsTheyWere) {
    Job(folder_ / "no-such-program", "");
    Shown(OutputBox::Output) = "previous output";
    Execute();
    ASSERT_EQ(front_.Errors.size(), 1u);
    // The system's message, under a line that names what was tried.
    EXPECT_EQ(front_.Errors[0].rfind("実行できません: " + (folder_ / "no-such-program") +
                                         "\r\nシステムエラー。コード：2.\r\n",
                                     0),
              0u)
        << front_.Errors[0];
    EXPECT_EQ(front_.Errors[0].back(), '.');
    EXPECT_TRUE(front_.Messages.empty());
    EXPECT_EQ(front_.Status, "");
    EXPECT_EQ(front_.Place("begin:out"), front_.Log.size());
    EXPECT_EQ(Shown(OutputBox::Output), "previous output");
    EXPECT_FALSE(front_.StopEnabled);
    EXPECT_FALSE(front_.Logic->Jobs().Any());
}

TEST_F(WindowLogicExecuteTest, AFolderThatCannotBeEnteredRunsNothing) {
    Job(HELPER_WRITE_STREAMS, "out=2");
    front_.SetText(SettingKey::Folder, folder_ / "missing");
    front_.Log.clear();
    Execute();
    ASSERT_EQ(front_.Errors.size(), 1u);
    EXPECT_EQ(
        front_.Errors[0].rfind("フォルダ " + (folder_ / "missing") + " に移動できません。", 0), 0u);
    EXPECT_TRUE(front_.Log.empty());
    EXPECT_FALSE(front_.StopEverEnabled);
}

// Whatever the run before it showed, the run panel tells what became of this Execute.
TEST_F(WindowLogicExecuteTest, TheRunPanelTellsWhatBecameOfEachExecute) {
    struct Case {
        const char* what;
        std::string program;
        std::string folder;
        std::string panel;
    };
    const Case cases[] = {
        {"a program that cannot be started", "velbrask-no-such-program", folder_.Path(),
         "開始できません"},
        {"an empty executable field", "", folder_.Path(), "開始できません"},
        {"a folder that cannot be entered", HELPER_EXIT_WITH, folder_ / "missing",
         "フォルダに移動できません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* before : {"0", "3"}) {
            Job(HELPER_EXIT_WITH, before);
            Execute();
            front_.SetText(SettingKey::ExeFile, c.program);
            front_.SetText(SettingKey::Folder, c.folder);
            front_.Errors.clear();
            Execute();
            EXPECT_EQ(front_.Errors.size(), 1u);
            EXPECT_EQ(front_.RunPanel, c.panel) << "after exit code " << before;
            EXPECT_TRUE(front_.RunPanelFailure);
            EXPECT_FALSE(front_.StopEnabled);
        }
    }
}

// A relative folder names the same folder, taken against the folder the program was
// started in, however often Execute has entered it.
TEST_F(WindowLogicExecuteTest, ARelativeFolderMeansTheSameFolderEveryTime) {
    FolderScope scope;
    std::filesystem::create_directories(folder_ / "sub/sub");
    std::filesystem::current_path(folder_.Path());
    front_.Logic->FormCreate();
    Job(HELPER_PRINT_CWD, "");
    front_.SetText(SettingKey::Folder, "sub");
    for (int run = 1; run <= 2; ++run) {
        Execute();
        EXPECT_TRUE(front_.Errors.empty()) << front_.Errors.front();
        EXPECT_EQ(Shown(OutputBox::Output), folder_ / "sub") << "run " << run;
    }
}

// The project's example, opened as the README says (from the source folder): it runs
// twice in a row.
TEST_F(WindowLogicExecuteTest, TheExampleJobRunsTwiceInARow) {
    FolderScope scope;
    std::filesystem::current_path(VELBRASK_SOURCE_DIR);
    ScriptedFrontEnd front({"examples/sort-names.ini"});
    front.Logic->FormCreate();
    for (int run = 1; run <= 2; ++run) {
        front.Logic->RunGuarded([&front] { front.Logic->Button7Click(); });
        EXPECT_TRUE(front.Errors.empty()) << "run " << run << ": " << front.Errors.front();
        EXPECT_FALSE(front.Boxes[OutputBox::Output].Text.empty()) << "run " << run;
        EXPECT_EQ(front.Boxes[OutputBox::Error].Text, "") << "run " << run;
    }
}

// Installed (the program's folder cannot be written), an empty folder field is the
// folder the program was started in, for Execute and for relative names alike.
TEST_F(WindowLogicExecuteTest, AnInstalledProgramsEmptyFolderIsTheStartFolder) {
    FolderScope scope;
    TemporaryFolder program;
    std::filesystem::create_directory(folder_ / "elsewhere");
    for (const bool readOnly : {false, true}) {
        StartFolder = folder_.Path() + "/";
        ProgramFolder = program.Path() + "/";
        ProgramFolderReadOnly = readOnly;
        std::filesystem::current_path(folder_ / "elsewhere");
        const std::string expected = readOnly ? folder_.Path() : program.Path();
        Job(HELPER_PRINT_CWD, "");
        front_.SetText(SettingKey::Folder, "");
        front_.SetText(SettingKey::InputFile, ""); // else the helper writes into that file
        Execute();
        EXPECT_TRUE(front_.Errors.empty()) << front_.Errors.front();
        EXPECT_EQ(Shown(OutputBox::Output), expected) << "read-only " << readOnly;

        front_.SetFlag(SettingKey::FullPathInputFile, false);
        front_.FileAnswers.push_back(std::vector<std::string>{expected + "/in.txt"});
        front_.Logic->Button4Click();
        EXPECT_EQ(front_.Texts[SettingKey::InputFile], "in.txt ") << "read-only " << readOnly;
    }
}

TEST_F(WindowLogicExecuteTest, ANestedExecuteEndsFirstAndTheOuterOneShowsItsOwnOutput) {
    Job(HELPER_WRITE_STREAMS, "sleep=300 out=50");
    bool nested = false;
    front_.WhileRunning = [&] {
        if (nested)
            return;
        nested = true;
        front_.SetText(SettingKey::Para, "out=40");
        front_.Logic->Button7Click();
        EXPECT_EQ(Shown(OutputBox::Output), ShownPattern(40));
        EXPECT_EQ(front_.Logic->Jobs().Count(), 1u);
    };
    Execute();
    EXPECT_EQ(front_.Messages, (std::vector<std::string>{Done, Done}));
    EXPECT_EQ(Shown(OutputBox::Output), ShownPattern(50));
}

} // namespace
