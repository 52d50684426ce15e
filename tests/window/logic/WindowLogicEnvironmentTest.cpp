// 実行環境... through the window logic: the dialog's texts checked line by line (a refused
// dialog changes nothing and opens again with what was typed), the environment carried by
// Save and Load and given to a real program, and the time limit stopping a real job.
#include "ScriptedFrontEnd.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh scripted front end and a temporary folder. Members are destroyed in
// reverse order, so the current folder kept by folderKeeper_ is restored only after front_ and
// folder_ are gone.
class WindowLogicEnvironmentTest : public ::testing::Test {
  protected:
    // The folder field is set to the temporary folder, so a real job started after this runs
    // there.
    void Job(const std::string& program, const std::string& parameters) {
        front_.SetText(SettingKey::ExeFile, program);
        front_.SetText(SettingKey::Para, parameters);
        front_.SetText(SettingKey::Folder, folder_.Path());
    }
    // The dialog answered with `choice`, then (if it opens again) cancelled.
    void Choose(const JobEnvironmentChoice& choice) {
        // Both lists are cleared so they hold only this click's traffic. A refused answer must
        // then show the dialog exactly twice: once with the answer, and once reopened and
        // cancelled by the queued nullopt, which ends the loop.
        front_.EnvironmentShown.clear();
        front_.Messages.clear();
        front_.EnvironmentAnswers = {choice, std::nullopt};
        front_.Logic->RunGuarded([this] { front_.Logic->Environment1Click(); });
    }
    // Reads the window's colour check box through the logic, so a test can see whether the
    // dialog's Color answer reached it.
    bool Color() { return front_.Logic->ColorOutput(); }

    CurrentFolderKeeper folderKeeper_;
    TemporaryFolder folder_;
    ScriptedFrontEnd front_;
};

TEST_F(WindowLogicEnvironmentTest, TheDialogRefusesWhatCannotBeUsedAndNamesTheLine) {
    // A valid, non-empty environment is stored first, so "nothing changed" is checked against real
    // values rather than the default. Its Color is false, while every refused choice asks for
    // true.
    const JobEnvironmentChoice kept{"KEPT=1", "OLD", "5", false};
    const struct {
        JobEnvironmentChoice Choice;
        std::string Message;
    } refused[] = {
        {{"A=1\n\nMY VAR=2", "", "", true}, "3 行目: 名前に空白は使えません: MY VAR=2"},
        {{"A=1\r\nnoequals", "", "", true}, "2 行目: 「名前=値」の形ではありません: noequals"},
        {{"=1", "", "", true}, "1 行目: 名前がありません: =1"},
        {{std::string("A\0B=1", 5), "", "", true},
         "1 行目: 名前に NUL は使えません: " + std::string("A\0B=1", 5)},
        {{"[X=1", "", "", true}, "1 行目: 名前を「;」や「[」で始めることはできません: [X=1"},
        {{"", "LANG;A B", "", true}, "削除する変数: 名前に空白は使えません: A B"},
        {{"", "A=B", "", true}, "削除する変数: 名前に「=」は使えません: A=B"},
        {{"", "", "1,5", true}, "時間制限: 秒数として読めません: 1,5"},
        {{"", "", "-1", true}, "時間制限: 秒数として読めません: -1"},
    };
    Choose(kept);
    ASSERT_TRUE(front_.Messages.empty());
    const JobEnvironment before = front_.Logic->Environment();
    for (const auto& c : refused) {
        Choose(c.Choice);
        EXPECT_EQ(front_.Messages, std::vector<std::string>{c.Message});
        // Opened again with what was typed; nothing changed.
        ASSERT_EQ(front_.EnvironmentShown.size(), 2u) << c.Message;
        // Only the second showing is checked: it must carry the refused text as typed, so the user
        // can correct it.
        EXPECT_EQ(front_.EnvironmentShown[1].Variables, c.Choice.Variables);
        EXPECT_EQ(front_.Logic->Environment(), before) << c.Message;
        // Colour stays off although each refused choice asked for it, so a refused answer does not
        // apply even its check box.
        EXPECT_FALSE(Color()) << c.Message;
    }
}

TEST_F(WindowLogicEnvironmentTest, TheDialogShowsTheJobAndItsAnswerBecomesTheJob) {
    // Blank and space-only lines are dropped, and a value is split at its first '=', so "x=1;2"
    // keeps its '=' and ';'. An empty value ("B=") is allowed. The unset list is split on ';' with
    // spaces trimmed and empty items dropped. " 1.50 " becomes 1500 (seconds × 1000).
    Choose({" \nA=x=1;2\nB=\n", " LANG ; TZ ;", " 1.50 ", true});
    ASSERT_TRUE(front_.Messages.empty());
    const JobEnvironment expected{{{"A", "x=1;2"}, {"B", ""}}, {"LANG", "TZ"}, 1500};
    EXPECT_EQ(front_.Logic->Environment(), expected);
    EXPECT_TRUE(Color()); // the window's "カラー出力" follows the dialog
    // Shown as it is kept, "カラー出力" as the window's check box has it.
    front_.Logic->SetColorOutput(false);
    front_.EnvironmentShown.clear();
    // Only one answer is queued: the dialog is cancelled at once, and the environment must stay as
    // it was.
    front_.EnvironmentAnswers = {std::nullopt}; // cancelled
    front_.Logic->Environment1Click();
    ASSERT_FALSE(front_.EnvironmentShown.empty());
    const JobEnvironmentChoice shown = front_.EnvironmentShown[0];
    // The dialog is shown the normalized form: lines joined by "\n" with no trailing break, names
    // joined by ';', and 1500 shown back as "1.5".
    EXPECT_EQ(shown.Variables, "A=x=1;2\nB=");
    EXPECT_EQ(shown.Unset, "LANG;TZ");
    EXPECT_EQ(shown.TimeLimit, "1.5");
    EXPECT_FALSE(shown.Color);
    EXPECT_EQ(front_.Logic->Environment(), expected);
}

TEST_F(WindowLogicEnvironmentTest, SaveAndLoadCarryItAndAFileWithoutItClearsIt) {
    const std::string path = folder_ / "job.ini";
    // "${HOME}" must be saved unexpanded, as typed; expansion belongs to the run, not to the file.
    Choose({"A=${HOME}", "LANG", "2", false});
    front_.FileAnswers.push_back(std::vector<std::string>{path});
    front_.Logic->Button8Click();
    const std::string saved = ReadWholeFile(path);
    EXPECT_NE(saved.find("[Environment]\nA=${HOME}\n"), std::string::npos) << saved;

    // A second front end loads through its own file answer, so equality shows the file alone
    // carries the whole environment.
    ScriptedFrontEnd loaded;
    loaded.FileAnswers.push_back(std::vector<std::string>{path});
    loaded.Logic->Button2Click();
    EXPECT_EQ(loaded.Logic->Environment(), front_.Logic->Environment());
    EXPECT_TRUE(loaded.Messages.empty());

    // Lines that cannot be used are named in one message; the rest is loaded.
    WriteWholeFile(path, "[Environment]\nMY VAR=1\nB=2\n[Velbrask]\nTimeLimit=soon\n");
    loaded.FileAnswers.push_back(std::vector<std::string>{path});
    loaded.Logic->Button2Click();
    EXPECT_EQ(loaded.Logic->Environment(), (JobEnvironment{{{"B", "2"}}, {}, 0}));
    EXPECT_EQ(loaded.Messages,
              std::vector<std::string>{"設定ファイルの次の行は使えないため読み飛ばしました:\r\n"
                                       "[Environment] 2 行目: 名前に空白は使えません: MY VAR=1\r\n"
                                       "[Velbrask] TimeLimit: 秒数として読めません: soon"});

    // A settings file with neither section resets the environment to the default, rather than
    // keeping what was loaded before.
    WriteWholeFile(path, "[Setting]\nExeFile=x\n");
    loaded.FileAnswers.push_back(std::vector<std::string>{path});
    loaded.Logic->Button2Click();
    EXPECT_EQ(loaded.Logic->Environment(), JobEnvironment{});
}

TEST_F(WindowLogicEnvironmentTest, TheProgramGetsTheSetVariablesAndNotTheRemovedOnes) {
    // Both variables are set in the test process, so the child would inherit them unless the job
    // removes them. The keepers restore their earlier values when the test ends.
    EnvironmentKeeper keepGone("VELBRASK_TEST_GONE"), keepBase("VELBRASK_TEST_BASE");
    RestoreEnvironment("VELBRASK_TEST_GONE", "here");
    RestoreEnvironment("VELBRASK_TEST_BASE", "/base");
    Job("env", "");
    // "${VELBRASK_TEST_BASE}" expands to "/base", "$$" to a single '$', and "${NONE_SUCH}" to
    // nothing. The expected line is therefore "/base/x $ " with its trailing space.
    Choose({"VELBRASK_TEST_SET=${VELBRASK_TEST_BASE}/x $$ ${NONE_SUCH}", "VELBRASK_TEST_GONE", "",
            false});
    front_.Logic->RunGuarded([this] { front_.Logic->Button7Click(); });
    front_.TickUntilOff();
    // A "\n" is put in front so that searching for "\nNAME=" matches only at a line's start, the
    // first line included.
    const std::string shown = "\n" + front_.Boxes[OutputBox::Output].Text;
    EXPECT_NE(shown.find("\nVELBRASK_TEST_SET=/base/x $ \n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\nVELBRASK_TEST_BASE=/base\n"), std::string::npos);
    // The removed variable must be absent entirely, not merely empty.
    EXPECT_EQ(shown.find("VELBRASK_TEST_GONE"), std::string::npos);
}

TEST_F(WindowLogicEnvironmentTest, ALimitStopsTheJobAsStopDoesAndThePanelSaysSo) {
    // A 60-second sleep under a 1-second limit: the run must end the way 停止 ends it, with a
    // failure panel, the stop status and no job left.
    Job("sleep", "60");
    Choose({"", "", "1", false});
    front_.Logic->RunGuarded([this] { front_.Logic->Button7Click(); });
    EXPECT_EQ(front_.RunPanel, "時間切れ");
    EXPECT_TRUE(front_.RunPanelFailure);
    EXPECT_EQ(front_.Status, "停止しました");
    EXPECT_FALSE(front_.Logic->Jobs().Any());
    // Without a limit, a short job ends as before.
    Job("sleep", "0.2");
    // An empty time-limit field means no limit, so a 0.2-second job finishes with the normal
    // status.
    Choose({"", "", "", false});
    front_.Logic->RunGuarded([this] { front_.Logic->Button7Click(); });
    EXPECT_NE(front_.RunPanel, "時間切れ");
    EXPECT_EQ(front_.Status, "終了しました");
}

} // namespace
