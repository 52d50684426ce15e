// The window "実行履歴" over a real state folder filled by the history's own recorder: its
// rows, filter, 削除, limits, output views, 比較, and 再実行/読込 through a real main
// window logic running a real child.
#include "HistoryWindowLogic.h"
#include "CommandLine.h"
#include "HistoryWindowDescription.h"
#include "OutputCapture.h"
#include "ScriptedFrontEnd.h"
#include "TestFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// The window's controls as plain values; every call the logic makes is kept.
class FakeHistoryControls : public HistoryWindowControls {
  public:
    // std::map::operator[] inserts a missing name, so an unset text reads as "" and an unset
    // choice as 0.
    std::string ControlText(const std::string& name) override { return Texts[name]; }
    void SetControlText(const std::string& name, const std::string& text) override {
        Texts[name] = text;
    }
    int ChoiceIndex(const std::string& name) override { return Choices[name]; }
    void SetEnabled(const std::string& name, bool enabled) override { Enabled[name] = enabled; }
    // Clearing here mirrors a real list losing its selection when rows are rebuilt. For that
    // reason the tests set Selected again after each refresh.
    void RowsChanged() override { Selected.clear(); }
    std::vector<std::size_t> SelectedRows() override { return Selected; }
    // The text is copied when the view opens. The closed callback is kept so a test can later act
    // as the user closing the view.
    void ShowText(const std::string& title, std::shared_ptr<OutputCapture> text,
                  std::function<void()> closed) override {
        Views.push_back({title, text->Text(), std::move(closed)});
    }
    // Records whether the logic wants Timer to be called. The comparison tests call Timer
    // themselves while Comparing is true.
    void SetTimer(bool on) override { Ticking = on; }
    void CloseWindow() override { Closed = true; }

    struct View {
        std::string Title, Text;
        std::function<void()> Closed;
    };
    std::map<std::string, std::string> Texts;
    std::map<std::string, int> Choices;
    std::map<std::string, bool> Enabled;
    std::vector<std::size_t> Selected;
    std::vector<View> Views;
    bool Ticking = false;
    bool Closed = false;
};

class HistoryWindowLogicTest : public ::testing::Test {
  protected:
    // folder_ is declared before state_, so it is already built when state_ is formed from its
    // path.
    HistoryWindowLogicTest() : state_(folder_ / "state") {
        std::filesystem::create_directories(state_);
    }

    // Records a finished run of `commandLine` ending as `end` says.
    HistoryEntry Record(const std::string& commandLine, RunRecorder::End end,
                        const std::string& output = "", const std::string& error = "") {
        // Every call records a new finished run in state_, with the given bytes as its output and
        // error. A run recorded later shows higher in the rows.
        RunRecorder::Start start;
        start.Job.ExeFile = commandLine;
        start.CommandLine = commandLine;
        start.Folder = folder_.Path();
        RunRecorder recorder(state_, start);
        recorder.AddOutput(output.data(), output.size());
        recorder.AddError(error.data(), error.size());
        recorder.Finish(end);
        return recorder.Entry();
    }
    static RunRecorder::End Exit(int code) {
        RunRecorder::End end;
        end.ExitCode = code;
        return end;
    }
    // A signal sets the exit code to 128 plus the signal, so signal 9 gives 137. Every other
    // ending gives exit code 0.
    static RunRecorder::End Ending(RunEnding ending, int signal = 0) {
        RunRecorder::End end;
        end.Ending = ending;
        end.Signal = signal;
        end.ExitCode = signal ? 128 + signal : 0;
        return end;
    }

    // Without a load callback, an empty lambda is passed so the logic always has one to call.
    // Shown fills the rows from the state folder.
    HistoryWindowLogic& Open(HistoryWindowLogic::LoadJob load = {}) {
        logic_ = std::make_unique<HistoryWindowLogic>(
            state_, controls_, dialogs_, load ? load : [](auto&, auto&, bool) {});
        logic_->Shown();
        return *logic_;
    }
    // The numbers of the runs in the rows, top to bottom.
    std::vector<std::uint64_t> Rows() const {
        std::vector<std::uint64_t> numbers;
        for (std::size_t row = 0; row < logic_->RowCount(); ++row)
            numbers.push_back(logic_->RowEntry(row).Number);
        return numbers;
    }
    // The kind's enum value is used as the choice index. FilterChange then rebuilds the rows from
    // both controls.
    void Filter(const std::string& text, HistoryKind kind) {
        controls_.Texts["FilterEdit"] = text;
        controls_.Choices["KindChoice"] = static_cast<int>(kind);
        logic_->FilterChange();
    }

    TemporaryFolder folder_;
    // A rerun enters the job's folder; the next test must not start in a removed one.
    CurrentFolderKeeper folderKeeper_;
    std::string state_;
    FakeHistoryControls controls_;
    ScriptedFrontEnd dialogs_; // its dialogs only
    std::unique_ptr<HistoryWindowLogic> logic_;
};

TEST_F(HistoryWindowLogicTest, RowsShowEachRunNewestFirstAndTheFilterKeepsTheChosenOnes) {
    const HistoryEntry ok = Record("/usr/bin/Make all", Exit(0), "12345", "");
    const HistoryEntry failed =
        Record("\"/opt/my tool\" --fast x", Exit(3), "", std::string(2048, 'e'));
    const HistoryEntry signalled = Record("sleep 9", Ending(RunEnding::Signalled, 9));
    const HistoryEntry stopped = Record("yes", Ending(RunEnding::Stopped));
    RunRecorder::End notStarted = Ending(RunEnding::StartFailed);
    notStarted.StartError = "no such program";
    const HistoryEntry missing = Record("nothing-here", notStarted);
    HistoryWindowLogic& logic = Open();

    // Newest first: "missing" was recorded last, so it is row 0, and "ok" is row 4.
    EXPECT_EQ(Rows(), (std::vector<std::uint64_t>{missing.Number, stopped.Number, signalled.Number,
                                                  failed.Number, ok.Number}));
    struct Cells {
        std::size_t Row;
        std::vector<std::string> Texts; // program, parameters, ending, sizes
    };
    // Columns 1, 2, 3 and 5 are the program, parameters, ending and output/error sizes. For
    // example, "12345" shows as "5 B", and 2048 bytes of error show as "2.0 KiB". A quoted program
    // is shown without its quotes.
    for (const Cells& c : std::vector<Cells>{
             {4, {"/usr/bin/Make", "all", "終了コード 0", "5 B / 0 B"}},
             {3, {"/opt/my tool", "--fast x", "終了コード 3", "0 B / 2.0 KiB"}},
             {2, {"sleep", "9", "シグナル 9", "0 B / 0 B"}},
             {1, {"yes", "", "停止", "0 B / 0 B"}},
             {0, {"nothing-here", "", "起動失敗", "0 B / 0 B"}},
         }) {
        SCOPED_TRACE(c.Row);
        EXPECT_EQ(logic.CellText(c.Row, 1), c.Texts[0]);
        EXPECT_EQ(logic.CellText(c.Row, 2), c.Texts[1]);
        EXPECT_EQ(logic.CellText(c.Row, 3), c.Texts[2]);
        EXPECT_EQ(logic.CellText(c.Row, 5), c.Texts[3]);
        // "2026-12-15 21:37:18": the start without its offset.
        EXPECT_EQ(logic.CellText(c.Row, 0).size(), 19u);
        EXPECT_EQ(logic.CellText(c.Row, 4).find("秒") != std::string::npos, true);
    }
    EXPECT_EQ(controls_.Texts["StatusLabel"], "5 件 (全 5 件)");

    struct Case {
        std::string Text;
        HistoryKind Kind;
        std::vector<std::uint64_t> Expected;
    };
    // The text filter and the kind both apply. "e" matches several command lines, but with
    // Succeeded only "/usr/bin/Make all" stays. "--fast" matches only a failed run, so with
    // Succeeded no row remains.
    for (const Case& c : std::vector<Case>{
             {"", HistoryKind::Succeeded, {ok.Number}},
             {"",
              HistoryKind::Failed,
              {missing.Number, stopped.Number, signalled.Number, failed.Number}},
             {"make", HistoryKind::All, {ok.Number}},        // ASCII letters in either case
             {"MY TOOL", HistoryKind::All, {failed.Number}}, // within the quoted program
             {"--FAST", HistoryKind::Failed, {failed.Number}},
             {"--fast", HistoryKind::Succeeded, {}},
             {"e", HistoryKind::Succeeded, {ok.Number}},
         }) {
        SCOPED_TRACE(c.Text);
        Filter(c.Text, c.Kind);
        EXPECT_EQ(Rows(), c.Expected);
    }
}

TEST_F(HistoryWindowLogicTest, DeleteAsksFirstAndRemovesTheChosenRunsForGood) {
    std::vector<HistoryEntry> runs;
    // The rows list runs 3, 2, 1, 0, so rows 1 and 2 are runs[2] and runs[1].
    for (int i = 0; i < 4; ++i)
        runs.push_back(Record("run " + std::to_string(i), Exit(0), "out"));
    Open();
    // Rows 1 and 2: the runs 2 and 1.
    for (const bool answer : {false, true}) {
        dialogs_.ConfirmAnswer = answer;
        controls_.Selected = {1, 2};
        logic_->SelectionChange();
        EXPECT_TRUE(controls_.Enabled["DeleteButton"]);
        logic_->DeleteClick();
        EXPECT_EQ(dialogs_.Questions.size(), answer ? 2u : 1u);
        for (int i : {1, 2})
            EXPECT_EQ(std::filesystem::exists(runs[std::size_t(i)].Folder), !answer);
    }
    EXPECT_NE(dialogs_.Questions.back().find("2 件の実行"), std::string::npos);
    EXPECT_EQ(Rows(), (std::vector<std::uint64_t>{runs[3].Number, runs[0].Number}));
    // ListHistory reads the state folder directly, so this checks removal from disk and not only
    // from the rows.
    EXPECT_EQ(ListHistory(state_).Entries.size(), 2u);
    EXPECT_TRUE(dialogs_.Errors.empty());

    // A run still being written is left to its writer.
    RunRecorder::Start start;
    // This recorder is never finished, so its run stays in progress. After Refresh it is the
    // newest run, at row 0. Deleting it must fail with an error and keep its folder.
    start.CommandLine = "still running";
    RunRecorder running(state_, start);
    logic_->Refresh();
    controls_.Selected = {0};
    logic_->DeleteClick();
    EXPECT_TRUE(std::filesystem::exists(running.Entry().Folder));
    ASSERT_EQ(dialogs_.Errors.size(), 1u);
    EXPECT_NE(dialogs_.Errors[0].find("実行中"), std::string::npos);
}

TEST_F(HistoryWindowLogicTest, AppliedLimitsAreWrittenAndKeepTheNewestRuns) {
    std::vector<std::uint64_t> numbers;
    // Each number is inserted at the front, so the vector is newest first, in the same order as
    // Rows().
    for (int i = 0; i < 15; ++i)
        numbers.insert(numbers.begin(), Record("run " + std::to_string(i), Exit(0)).Number);
    Open();
    EXPECT_EQ(controls_.Texts["MaxRunsEdit"], "200");
    EXPECT_EQ(controls_.Texts["MaxSizeEdit"], "2048");

    // Unusable values change nothing.
    for (const auto& [runs, size] : std::vector<std::pair<std::string, std::string>>{
             {"0", "10"}, {"abc", "10"}, {"10", ""}, {"-1", "10"}, {"10", "1.5"}}) {
        controls_.Texts["MaxRunsEdit"] = runs;
        controls_.Texts["MaxSizeEdit"] = size;
        logic_->ApplyClick();
        EXPECT_EQ(Rows().size(), 15u);
    }
    EXPECT_EQ(dialogs_.Errors.size(), 5u);
    EXPECT_EQ(ReadHistoryLimits(state_).MaxRuns, 200u);

    // Valid limits keep only the ten newest runs. The size is stored in bytes from a count of MiB:
    // 64 becomes 64 << 20 = 67108864.
    controls_.Texts["MaxRunsEdit"] = "10";
    controls_.Texts["MaxSizeEdit"] = "64";
    logic_->ApplyClick();
    EXPECT_EQ(Rows(), std::vector<std::uint64_t>(numbers.begin(), numbers.begin() + 10));
    EXPECT_EQ(ReadHistoryLimits(state_).MaxRuns, 10u);
    EXPECT_EQ(ReadHistoryLimits(state_).MaxBytes, std::uint64_t(64) << 20);
}

TEST_F(HistoryWindowLogicTest, OutputsShowFromTheirFilesAndTwoRunsCompareInTheBackground) {
    Record("a", Exit(0), "one\ntwo\nthree\n", "same\n");
    Record("b", Exit(0), "one\n2\nthree\nfour\n", "same\n");
    Open();
    // Run "b" was recorded last, so row 1 is run "a", whose output and error the two views must
    // show.
    controls_.Selected = {1};
    logic_->OutputClick();
    logic_->ErrorClick();
    ASSERT_EQ(controls_.Views.size(), 2u);
    EXPECT_EQ(controls_.Views[0].Text, "one\ntwo\nthree\n");
    EXPECT_NE(controls_.Views[0].Title.find("標準出力"), std::string::npos);
    EXPECT_EQ(controls_.Views[1].Text, "same\n");

    struct Case {
        int Stream;
        std::vector<std::string> Lines; // expected in the result, in order
        std::string TitleEnd;
    };
    // For standard output, "two" became "2" and "four" was added, marking lines with "-" and "+"
    // and counting +2 -1. The error streams are both "same\n".
    for (const Case& c : std::vector<Case>{
             {0, {" one", "-two", "+2", " three", "+four"}, "(+2 -1)"}, {1, {}, "(同一)"}}) {
        controls_.Views.clear();
        controls_.Choices["CompareChoice"] = c.Stream;
        controls_.Selected = {0, 1};
        logic_->SelectionChange();
        EXPECT_TRUE(controls_.Enabled["CompareButton"]);
        logic_->CompareClick();
        EXPECT_TRUE(controls_.Ticking);
        // CompareClick only starts the work and turns the timer on. The loop drives Timer until
        // the comparison ends, after which the timer is off and exactly one view exists.
        while (logic_->Comparing())
            logic_->Timer();
        EXPECT_FALSE(controls_.Ticking);
        ASSERT_EQ(controls_.Views.size(), 1u)
            << (dialogs_.Errors.empty() ? "" : dialogs_.Errors[0]);
        const FakeHistoryControls::View& view = controls_.Views[0];
        // Each expected line is searched for after the previous match, which checks their order.
        // The newlines on both sides make each one a whole-line match.
        std::size_t at = 0;
        for (const std::string& line : c.Lines) {
            at = view.Text.find("\n" + line + "\n", at);
            EXPECT_NE(at, std::string::npos) << line << "\n" << view.Text;
        }
        EXPECT_NE(view.Title.find("実行 1 と 実行 2"), std::string::npos) << view.Title;
        EXPECT_NE(view.Title.find(c.TitleEnd), std::string::npos) << view.Title;
        // The result file lives as long as its view.
        auto leftovers = [this] {
            int count = 0;
            for (const auto& item : std::filesystem::directory_iterator(state_))
                count += item.path().filename().string().rfind("compare-", 0) == 0;
            return count;
        };
        EXPECT_EQ(leftovers(), 1);
        // Running the view's closed callback must remove its result file.
        view.Closed();
        EXPECT_EQ(leftovers(), 0);
    }
}

// 読込 and 再実行 bring a recorded run back into a real main window: its fields and input,
// and for 再実行 a real run of exactly the recorded command line.
TEST_F(HistoryWindowLogicTest, RerunLoadsTheRecordedJobAndInputAndExecutesIt) {
    // A second scripted front end drives a real main window logic. Its job and input are recorded
    // as one finished run in the same state folder.
    ScriptedFrontEnd main;
    main.Logic->FormCreate();
    main.SetText(SettingKey::ExeFile, HELPER_ECHO_STDIN);
    main.SetText(SettingKey::Para, "--first 1");
    main.SetText(SettingKey::Folder, folder_.Path());
    RunRecorder::Start start;
    start.Job = main.Logic->CurrentJob();
    start.CommandLine = ComposeCommandLine(start.Job);
    start.Folder = folder_.Path();
    const std::string input = "recorded input\nline 2\n";
    RunRecorder recorder(state_, start);
    recorder.AddInput(input.data(), input.size());
    recorder.Finish(Exit(0));
    const HistoryEntry entry = recorder.Entry();

    // The user has since moved on to another job.
    main.SetText(SettingKey::ExeFile, "other");
    main.SetText(SettingKey::Para, "");
    main.Input = "other input";
    // The callback forwards to the main window logic. The flag says whether the loaded job is also
    // run.
    Open([&main](const std::string& settings, const std::string& inputFile, bool execute) {
        main.Logic->LoadJobFromHistory(settings, inputFile, execute);
    });
    controls_.Selected = {0};
    logic_->LoadClick();
    EXPECT_EQ(main.Texts[SettingKey::ExeFile], HELPER_ECHO_STDIN);
    EXPECT_EQ(main.Texts[SettingKey::Para], "--first 1");
    EXPECT_EQ(main.Input, input);
    EXPECT_FALSE(main.StopEverEnabled); // loaded only
    // A Save after it goes to the job's own file, never over the history's record.
    main.Raise("Button8", WindowEvent::Click);
    ASSERT_EQ(main.FileRequests.size(), 1u);
    EXPECT_EQ(main.FileRequests[0].FileName.find(HistoryFolder(state_)), std::string::npos)
        << main.FileRequests[0].FileName;

    // The edited input must not be what runs. The output box must equal the recorded input, and
    // the job's command line must equal the recorded one.
    main.Input = "edited";
    logic_->RerunClick();
    EXPECT_TRUE(main.StopEverEnabled);
    EXPECT_EQ(ComposeCommandLine(main.Logic->CurrentJob()), entry.Facts.CommandLine);
    EXPECT_EQ(main.Boxes[OutputBox::Output].Text, input);
    // The rerun itself adds exactly one change to the history.
    EXPECT_EQ(main.HistoryChanges, 1);
    EXPECT_TRUE(main.Errors.empty());
    EXPECT_TRUE(dialogs_.Messages.empty());
}

TEST_F(HistoryWindowLogicTest, ClosingCancelsARunningComparison) {
    Record("a", Exit(0), "x\n");
    Record("b", Exit(0), "y\n");
    Open();
    controls_.Selected = {0, 1};
    // Closing comes before any Timer call, so the comparison is still running when it is
    // cancelled. No view may appear, and no "compare-" file may stay in the state folder.
    logic_->CompareClick();
    logic_->CloseClick();
    EXPECT_FALSE(logic_->Comparing());
    EXPECT_TRUE(controls_.Closed);
    EXPECT_TRUE(controls_.Views.empty());
    for (const auto& item : std::filesystem::directory_iterator(state_))
        EXPECT_NE(item.path().filename().string().rfind("compare-", 0), 0u) << item.path();
}

} // namespace
