// Execute through the window logic with real children: the order of its end (boxes,
// "終了しました" box, status text), the input box's text, Stop, closing while a job runs,
// and a failed start.
#include "ExecuteJob.h"
#include "ScriptedFrontEnd.h"
#include "TestSupport.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// This text is what both the message box and the status line must show on a normal end.
const std::string Done = "終了しました";

// Members are destroyed in reverse order: first the front end, then the temporary folder, then the
// saved current folder.
class WindowLogicExecuteTest : public ::testing::Test {
  protected:
    // Job runs in the temporary folder. The log is cleared so that Place positions count only from
    // the Execute that follows.
    void Job(const std::string& program, const std::string& parameters) {
        front_.SetText(SettingKey::ExeFile, program);
        front_.SetText(SettingKey::Para, parameters);
        front_.SetText(SettingKey::Folder, folder_.Path());
        front_.Log.clear();
    }
    void Execute() {
        // The tests check results straight after this call, so Button7Click returns only once the
        // job it started has ended.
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
    // This runs while the end message is shown and records what the status and output box held at
    // that moment.
    front_.WhileMessageShown = [&] {
        statusWhileShown = front_.Status;
        outputWhileShown = Shown(OutputBox::Output);
    };
    Execute();

    EXPECT_TRUE(front_.Errors.empty());
    ASSERT_EQ(front_.Messages, std::vector<std::string>{Done});
    // While the box is up the outputs are new and the status is still empty.
    EXPECT_EQ(statusWhileShown, "");
    EXPECT_EQ(outputWhileShown, UniformLineBreaks(Pattern(600)));
    EXPECT_EQ(Shown(OutputBox::Error), UniformLineBreaks(Pattern(40)));
    EXPECT_EQ(front_.Status, Done);

    // Place gives a log entry's position. The status is cleared (set to "") before output begins,
    // and both streams end before the message, which comes before the final status.
    const std::size_t cleared = front_.Place("status:");
    EXPECT_LT(cleared, front_.Place("begin:out"));
    EXPECT_LT(front_.Place("begin:out"), front_.Place("end:out"));
    EXPECT_LT(front_.Place("end:out"), front_.Place("end:err"));
    EXPECT_LT(front_.Place("end:err"), front_.Place("message:" + Done));
    EXPECT_LT(front_.Place("message:" + Done), front_.Place("status:" + Done));

    // rfind(text, 0) == 0 tests that the panel text starts with the exit code.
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
    // The input box's text reaches standard input verbatim, with no line break added, and the box
    // itself is left unchanged.
    EXPECT_EQ(front_.Input, "first\nlast line without a break");
}

TEST_F(WindowLogicExecuteTest, ANonZeroExitCodeStandsOutButStillEndsNormally) {
    Job(HELPER_EXIT_WITH, "3");
    Execute();
    EXPECT_EQ(front_.Messages, std::vector<std::string>{Done});
    EXPECT_EQ(front_.RunPanel.rfind("終了コード 3（", 0), 0u) << front_.RunPanel;
    // Exit code 3 still gives the normal end message; only the run panel is marked as a failure.
    EXPECT_TRUE(front_.RunPanelFailure);
}

TEST_F(WindowLogicExecuteTest, StopEndsTheJobAndKeepsItsOutput) {
    Job(HELPER_WRITE_FOREVER, "");
    front_.WhileRunning = [this] {
        // Stop is pressed at the third event dispatch while the job writes without end. No message
        // box follows, and the output so far is kept.
        if (front_.EventDispatches == 3) {
            EXPECT_TRUE(front_.StopEnabled);
            front_.Logic->Button11Click();
        }
    };
    Execute();
    EXPECT_TRUE(front_.Errors.empty());
    EXPECT_TRUE(front_.Messages.empty());
    EXPECT_EQ(front_.Status, "停止しました");
    EXPECT_EQ(front_.RunPanel.rfind("停止: ", 0), 0u) << front_.RunPanel;
    EXPECT_TRUE(front_.RunPanelFailure);
    EXPECT_EQ(Shown(OutputBox::Output).substr(0, 4), "y\ny\n");
    EXPECT_FALSE(front_.StopEnabled);
}

TEST_F(WindowLogicExecuteTest, AJobThatStopsItselfIsShownAndStopEndsIt) {
    // (SIGTSTP, SIGTTIN and SIGTTOU do not stop a job in a session of its own.)
    for (const char* signal : {"STOP"}) {
        SCOPED_TRACE(signal);
        // The shell echoes its own pid, then stops itself. The pid is later read from the output
        // box to check that the process is gone.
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
        // atoi stops at the line break after the echoed pid.
        const pid_t program = std::atoi(Shown(OutputBox::Output).c_str());
        ASSERT_GT(program, 0);
        EXPECT_FALSE(ProcessRuns(program));
    }
}

TEST_F(WindowLogicExecuteTest, ClosingWhileAJobRunsStopsItAndClosesAfterIt) {
    Job(HELPER_WRITE_FOREVER, "");
    bool mayCloseAtOnce = true;
    front_.WhileRunning = [&] {
        // The close is requested at the second dispatch. The job still runs, so the answer is no
        // and the exit question is asked once. After the job ends, a later close is requested and
        // that close is not asked again.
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
    Job(HELPER_WRITE_STREAMS, "sleep=300 out=2");
    // Refusing the exit question lets the job finish normally, with its message and output, and no
    // later close is asked for.
    front_.ExitAnswer = false;
    bool mayClose = true;
    front_.WhileRunning = [&] {
        if (front_.EventDispatches == 1)
            mayClose = front_.Logic->CloseRequested();
    };
    Execute();
    EXPECT_FALSE(mayClose);
    EXPECT_EQ(front_.Messages, std::vector<std::string>{Done});
    EXPECT_EQ(Shown(OutputBox::Output), Pattern(2));
    EXPECT_FALSE(front_.CloseLaterRequested);
}

TEST_F(WindowLogicExecuteTest, AFailedStartLeavesBoxesAndStatusAsTheyWere) {
    Job(folder_ / "no-such-program", "");
    Shown(OutputBox::Output) = "previous output";
    Execute();
    ASSERT_EQ(front_.Errors.size(), 1u);
    // The error starts with system error code 2 and ends with a dot. No message or status appears
    // and the earlier output stays. Place returns the log's size for an entry not found, so
    // nothing began.
    EXPECT_EQ(front_.Errors[0].rfind("システムエラー。コード：2.\r\n", 0), 0u) << front_.Errors[0];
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
    // The log is cleared again so the change to the folder setting is not counted. With the folder
    // unusable, nothing at all reaches the log and Stop is never enabled.
    front_.Log.clear();
    Execute();
    ASSERT_EQ(front_.Errors.size(), 1u);
    EXPECT_EQ(
        front_.Errors[0].rfind("フォルダ " + (folder_ / "missing") + " に移動できません。", 0), 0u);
    EXPECT_TRUE(front_.Log.empty());
    EXPECT_FALSE(front_.StopEverEnabled);
}

TEST_F(WindowLogicExecuteTest, ANestedExecuteEndsFirstAndTheOuterOneShowsItsOwnOutput) {
    Job(HELPER_WRITE_STREAMS, "sleep=300 out=5");
    bool nested = false;
    // While the outer job (300 ms, five items) runs, a second Execute with two items completes
    // inside this callback. Afterwards only one job is registered, and the outer one then shows
    // its own five items; each end gives a message.
    front_.WhileRunning = [&] {
        if (nested)
            return;
        nested = true;
        front_.SetText(SettingKey::Para, "out=2");
        front_.Logic->Button7Click();
        EXPECT_EQ(Shown(OutputBox::Output), Pattern(2));
        EXPECT_EQ(front_.Logic->Jobs().Count(), 1u);
    };
    Execute();
    EXPECT_EQ(front_.Messages, (std::vector<std::string>{Done, Done}));
    EXPECT_EQ(Shown(OutputBox::Output), Pattern(5));
}

} // namespace
