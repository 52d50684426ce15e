// The window "実行履歴" on the real main window, over a state folder of its own filled by
// the history's recorder: Ctrl+H opens it with 1,000 runs listed newest first, the filter
// narrows them, 読込 (and Enter) fills the main window's fields and input box, 再実行 runs
// the recorded job, an output opens in a read-only large-text view, and 削除 asks first.
#include "tst_window_support.h"

#include "CommandLine.h"
#include "HistoryFill.h"
#include "HistoryWindow.h"
#include "LazyTextView.h"
#include "RunHistory.h"
#include "TMemo.h"
#include "TestSupport.h"
#include "UserStateFolder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <filesystem>

// Drives the history window of a real main window through keys and buttons, over a fresh temporary
// folder that is set as XDG_STATE_HOME for each test. Runs are written into that folder, either
// one at a time by Record through a RunRecorder or in bulk by FillHistory, and the window lists
// what it finds there. init sets the variable and saves the current folder before the window is
// made, and cleanup tears these down in the reverse order. The small helpers find the window's
// controls by object name and read table cells through the table's model.
class WindowHistoryTest : public QObject {
    Q_OBJECT

  private:
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    std::unique_ptr<TemporaryFolder> folder_;
    std::unique_ptr<EnvironmentKeeper> stateKeeper_;
    std::unique_ptr<CurrentFolderKeeper> folderKeeper_;

    Form1Widgets& ui() { return window_->Controls(); }
    // Made by the window's own look-up, as a first run would make it.
    static std::string State() { return UserStateFolder(); }
    // Records one finished run of `job` with `input` as its input and `exitCode` as its result;
    // the returned entry gives the tests its folder and output file.
    HistoryEntry Record(const JobSettings& job, const std::string& input, int exitCode) {
        RunRecorder::Start start;
        start.Job = job;
        start.CommandLine = ComposeCommandLine(job);
        start.Folder = folder_->Path();
        RunRecorder recorder(State(), start);
        recorder.AddInput(input.data(), input.size());
        RunRecorder::End end;
        end.ExitCode = exitCode;
        recorder.Finish(end);
        return recorder.Entry();
    }
    // Returns whatever history window the main window holds after Ctrl+H, which is null if none
    // opened.
    THistoryWindow* OpenWithKey() {
        QTest::keyClick(window_.get(), Qt::Key_H, Qt::ControlModifier);
        return window_->HistoryWindow();
    }
    template <typename Control> static Control* Find(THistoryWindow* history, const char* name) {
        return history->findChild<Control*>(QString::fromUtf8(name));
    }
    static QString Cell(THistoryWindow* history, int row, int column) {
        return history->Table()->model()->index(row, column).data().toString();
    }
    // Focus goes to the table first so that later key clicks such as Return or Delete reach it
    // with `row` selected.
    static void Choose(THistoryWindow* history, int row) {
        history->Table()->setFocus();
        history->Table()->selectRow(row);
    }

  private slots:
    void init() {
        folder_ = std::make_unique<TemporaryFolder>();
        stateKeeper_ = std::make_unique<EnvironmentKeeper>("XDG_STATE_HOME");
        RestoreEnvironment("XDG_STATE_HOME", folder_->Path().c_str());
        folderKeeper_ = std::make_unique<CurrentFolderKeeper>();
        dialogs_ = ScriptedDialogs();
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    // The window goes before the keepers and the folder it was built over.
    void cleanup() {
        window_.reset();
        folderKeeper_.reset();
        stateKeeper_.reset();
        folder_.reset();
    }

    void ctrlHListsAThousandRunsAndTheFilterNarrowsThem() {
        // Runs 0 to 999 are recorded, and those with i % 3 == 0 end with 0: that is 334 runs,
        // while the other 666 end with 1. The newest run, prog-999, heads the table; 999 % 3 == 0,
        // so it shows 終了コード 0.
        FillHistory(State(), 1000, [](int i) {
            return FilledRun{"prog-" + std::to_string(i) + " arg", i % 3 == 0 ? 0 : 1};
        });
        THistoryWindow* history = OpenWithKey();
        QVERIFY(history);
        QTRY_VERIFY(history->isVisible());
        QCOMPARE(history->Table()->model()->rowCount(), 1000);
        QCOMPARE(Cell(history, 0, 1), QStringLiteral("prog-999"));
        QCOMPARE(Cell(history, 0, 2), QStringLiteral("arg"));
        QCOMPARE(Cell(history, 0, 3), QStringLiteral("終了コード 0"));
        QCOMPARE(Cell(history, 999, 1), QStringLiteral("prog-0"));

        struct Case {
            const char* Text;
            int Kind;
            int Rows;
        };
        // The upper-case "PROG-99" matches prog-99 and prog-990 to prog-999, which is 11 rows.
        // Kind 2 keeps those that ended with 0 (99, 990, 993, 996, 999), 5 rows. Kind 1 keeps the
        // 666 that did not, and kind 0 with no text lists all 1,000.
        for (const Case& c :
             {Case{"PROG-99", 0, 11}, Case{"prog-99", 2, 5}, Case{"", 1, 666}, Case{"", 0, 1000}}) {
            auto* edit = Find<QLineEdit>(history, "FilterEdit");
            // keyClicks types after any text already there, so the field is emptied first.
            edit->clear();
            QTest::keyClicks(edit, QString::fromUtf8(c.Text));
            Find<QComboBox>(history, "KindChoice")->setCurrentIndex(c.Kind);
            QCOMPARE(history->Table()->model()->rowCount(), c.Rows);
        }
        // Opening again raises the same window.
        QCOMPARE(OpenWithKey(), history);
    }

    void loadRerunOutputAndDelete() {
        JobSettings job;
        job.ExeFile = HELPER_ECHO_STDIN;
        job.Para = "--recorded";
        job.Folder = folder_->Path();
        const HistoryEntry entry = Record(job, "recorded input\n", 0);
        // The recorder left no output, so the test writes one for the output view to show.
        WriteWholeFile(entry.OutputFile(), "kept output\n");

        THistoryWindow* history = OpenWithKey();
        QVERIFY(history);
        QTRY_COMPARE(history->Table()->model()->rowCount(), 1);
        Choose(history, 0);
        QVERIFY(Find<QPushButton>(history, "LoadButton")->isEnabled());
        // Enter on the chosen row loads it, as 読込 does.
        QTest::keyClick(history->Table(), Qt::Key_Return);
        QCOMPARE(ui().Edit1->text(), QString::fromUtf8(HELPER_ECHO_STDIN));
        QCOMPARE(ui().Edit2->text(), QStringLiteral("--recorded"));
        QCOMPARE(TForm1::BoxText(*ui().Memo1), QStringLiteral("recorded input\n"));

        // The helper echoes its input, so Memo2 showing "recorded input\n" rather than "edited"
        // proves the rerun sent the recorded input, not the box's text.
        ui().Memo1->setPlainText(QStringLiteral("edited"));
        Find<QPushButton>(history, "RerunButton")->click();
        QTRY_COMPARE(TForm1::BoxText(*ui().Memo2), QStringLiteral("recorded input\n"));
        // The rerun is recorded too, as the newest run; the kept one is now second.
        QTRY_COMPARE(history->Table()->model()->rowCount(), 2);

        // The rerun is now row 0, so the kept run is row 1.
        Choose(history, 1);
        Find<QPushButton>(history, "OutputButton")->click();
        auto* view = history->findChild<TLazyTextView*>(QStringLiteral("HistoryTextView"));
        QVERIFY(view);
        QVERIFY(view->IsReadOnly());
        QCOMPARE(QString::fromStdString(view->ReadAll()), QStringLiteral("kept output\n"));

        Choose(history, 1);
        // Answering no to the question keeps the entry's folder; answering yes to the button's
        // question removes both the folder and its row.
        dialogs_.ConfirmAnswer = false;
        QTest::keyClick(history->Table(), Qt::Key_Delete);
        QCOMPARE(dialogs_.Questions.size(), 1);
        QVERIFY(std::filesystem::exists(entry.Folder));
        dialogs_.ConfirmAnswer = true;
        Find<QPushButton>(history, "DeleteButton")->click();
        QVERIFY(!std::filesystem::exists(entry.Folder));
        QCOMPARE(history->Table()->model()->rowCount(), 1);
        QVERIFY(dialogs_.Errors.empty());

        QTest::keyClick(history, Qt::Key_Escape);
        QTRY_VERIFY(!history->isVisible());
    }
};

QTEST_MAIN(WindowHistoryTest)
#include "tst_window_history.moc"
