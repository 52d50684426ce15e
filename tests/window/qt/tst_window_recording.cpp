// The history of runs in the real window: the 実行 menu's check item "実行履歴を記録する",
// on by default; a real run through 実行 recorded with its output as received; switched
// off (and stored for the user), a run records nothing.
#include "tst_window_support.h"

#include "RunHistory.h"
#include "TestSupport.h"

#include <QAction>
#include <QTest>

class WindowRecordingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryFolder> folder_;
    // Resetting this keeper restores XDG_STATE_HOME to the value it had before init.
    std::unique_ptr<EnvironmentKeeper> stateKeeper_;
    std::unique_ptr<CurrentFolderKeeper> folderKeeper_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;

    QAction* Record() { return window_->findChild<QAction*>(QStringLiteral("RecordHistory1")); }
    std::vector<HistoryEntry> Entries() const {
        // The history is read from state/velbrask inside the temporary folder, the place the
        // window writes to once init points XDG_STATE_HOME there.
        return ListHistory(*folder_ / "state" + "/velbrask").Entries;
    }
    void Execute(const std::string& parameters) {
        Form1Widgets& ui = window_->Controls();
        ui.Edit1->setText(QString::fromStdString(HELPER_WRITE_STREAMS));
        ui.Edit2->setText(QString::fromStdString(parameters));
        // The temporary folder is the run's current folder, so whatever the run writes stays
        // inside it.
        ui.Edit6->setText(QString::fromStdString(folder_->Path()));
        // The history is read right after this click.
        ui.Button7->click();
    }

  private slots:
    void init() {
        folder_ = std::make_unique<TemporaryFolder>();
        stateKeeper_ = std::make_unique<EnvironmentKeeper>("XDG_STATE_HOME");
        // Pointing XDG_STATE_HOME into the temporary folder keeps the test's history and stored
        // switch out of the user's own state.
        RestoreEnvironment("XDG_STATE_HOME", (*folder_ / "state").c_str());
        folderKeeper_ = std::make_unique<CurrentFolderKeeper>();
        dialogs_ = ScriptedDialogs();
    }
    void cleanup() {
        // Teardown runs in reverse order: first the window, then the restored current folder and
        // environment, and last the folder they pointed into.
        window_.reset();
        folderKeeper_.reset();
        stateKeeper_.reset();
        folder_.reset();
    }

    void runsAreRecordedUntilTheSwitchIsOff() {
        // The window is made here, after init has set the environment, so it reads its state from
        // the temporary folder.
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QVERIFY(Record());
        QVERIFY(Record()->isCheckable());
        QVERIFY(Record()->isChecked());

        Execute("outhex=6f6b0d0a errhex=21");
        std::vector<HistoryEntry> entries = Entries();
        QCOMPARE(entries.size(), std::size_t(1));
        // The output must be compared byte for byte, with its "\r\n" kept as received.
        QCOMPARE(ReadWholeFile(entries[0].OutputFile()), std::string("ok\r\n"));
        QCOMPARE(ReadWholeFile(entries[0].ErrorFile()), std::string("!"));
        QCOMPARE(entries[0].Facts.Ending, RunEnding::Exited);

        // trigger toggles the checkable action exactly as a menu click does.
        Record()->trigger();
        QVERIFY(!Record()->isChecked());
        Execute("outhex=6f6b");
        // With the switch off, the second run adds no entry, so the count stays at one.
        QCOMPARE(Entries().size(), std::size_t(1));
        // The next window starts with recording off.
        window_ = MakeWindow(dialogs_);
        QVERIFY(!Record()->isChecked());
        // The switch's stored state reaches the window's logic as well as its menu check mark.
        QVERIFY(!window_->Logic().RecordingHistory());
    }
};

QTEST_MAIN(WindowRecordingTest)
#include "tst_window_recording.moc"
