// A running job in the user's hands: Stop and Esc end it and keep what it wrote, the
// status bar's second panel shows the running time and how the run ended, and closing
// the window stops the jobs before the window goes.
#include "tst_window_support.h"

#include "TestSupport.h"

#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace {

const QString Done = QStringLiteral("終了しました");
const QString Stopped = QStringLiteral("停止しました");

// Calls `action` once `count` jobs run in the window: from inside the innermost job's
// event dispatch, as a click would.
void WhenRunning(QObject* context, const TForm1& window, std::size_t count,
                 std::function<void()> action) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, &window, count, action] {
        if (window.Jobs().Count() != count)
            return;
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start(50);
}

} // namespace

class WindowStopTest : public QObject {
    Q_OBJECT

  private:
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    std::unique_ptr<CurrentFolderKeeper> folderKeeper_;

    Form1Widgets& ui() { return window_->Controls(); }
    void Job(const char* program, const QString& parameters) {
        ui().Edit1->setText(QString::fromUtf8(program));
        ui().Edit2->setText(parameters);
    }
    QString RunPanel() const { return window_->RunStatusPanel()->text(); }
    bool RunPanelStandsOut() const {
        return window_->RunStatusPanel()->styleSheet().contains(QStringLiteral("color"));
    }

  private slots:
    void init() {
        folderKeeper_ = std::make_unique<CurrentFolderKeeper>();
        dialogs_ = ScriptedDialogs();
        window_ = MakeWindow(dialogs_);
    }
    void cleanup() {
        window_.reset();
        folderKeeper_.reset();
    }

    void stopEndsTheJobAndKeepsItsOutput() {
        QFETCH(bool, byKey);
        QVERIFY(!ui().Button11->isEnabled());
        Job(HELPER_WRITE_STREAMS, HexStep("outhex", "out\n") + u' ' + HexStep("errhex", "err\n") +
                                      QStringLiteral(" sleep=30000"));
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));

        bool enabledWhileRunning = false;
        QString shownWhileRunning;
        WhenRunning(this, *window_, 1, [&] {
            enabledWhileRunning = ui().Button11->isEnabled();
            QTest::qWait(150); // the running time is shown at least every 100 ms
            shownWhileRunning = RunPanel();
            if (byKey) {
                QTest::keyClick(window_.get(), Qt::Key_Escape);
            } else {
                ui().Button11->setFocus(Qt::MouseFocusReason); // as the click gives it
                ui().Button11->click();
            }
        });
        const auto started = std::chrono::steady_clock::now();
        ui().Button7->setFocus(Qt::MouseFocusReason);
        ui().Button7->click();
        const auto took = std::chrono::steady_clock::now() - started;

        QVERIFY(took < std::chrono::seconds(20)); // ended by the stop, not by the program
        QVERIFY(enabledWhileRunning);
        // The focus is back on 実行, not on the next button (終了), where Enter would ask
        // to end the program.
        QCOMPARE(window_->focusWidget(), ui().Button7);
        QVERIFY2(shownWhileRunning.startsWith(QStringLiteral("実行中 ")),
                 qPrintable(shownWhileRunning));
        QVERIFY(!ui().Button11->isEnabled());
        // What it wrote before the stop stays; no end box, the status says it was stopped.
        QCOMPARE(TForm1::BoxText(*ui().Memo2), QStringLiteral("out\n"));
        QCOMPARE(TForm1::BoxText(*ui().Memo3), QStringLiteral("err\n"));
        QVERIFY(dialogs_.Messages.empty());
        QVERIFY(dialogs_.Errors.empty());
        QCOMPARE(window_->StatusText(), Stopped);
        QVERIFY2(RunPanel().startsWith(QStringLiteral("停止: シグナル 15 で終了")),
                 qPrintable(RunPanel()));
        QVERIFY(RunPanelStandsOut());
    }
    void stopEndsTheJobAndKeepsItsOutput_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("停止 button") << false;
        QTest::newRow("Esc") << true;
    }

    void theEndShowsTheExitCodeBesideTheDescribedTexts() {
        QFETCH(QString, parameters);
        QFETCH(QString, panel);
        QFETCH(bool, standsOut);
        Job(HELPER_EXIT_WITH, parameters);
        bool stopWhileShown = true;
        dialogs_.WhileMessageShown = [&] { stopWhileShown = ui().Button11->isEnabled(); };
        ui().Button7->click();
        // The job has ended before its box comes up: 停止 is off.
        QVERIFY(!stopWhileShown);
        // The described box and status text are unchanged; the exit is told beside them.
        QCOMPARE(dialogs_.Messages.size(), std::size_t(1));
        QCOMPARE(dialogs_.Messages.front().Text, Done);
        QCOMPARE(window_->StatusText(), Done);
        QVERIFY2(RunPanel().startsWith(panel), qPrintable(RunPanel()));
        QVERIFY(RunPanel().endsWith(QStringLiteral(" 秒）")));
        QCOMPARE(RunPanelStandsOut(), standsOut);
    }
    void theEndShowsTheExitCodeBesideTheDescribedTexts_data() {
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("standsOut");
        QTest::newRow("success") << "0" << QStringLiteral("終了コード 0（") << false;
        QTest::newRow("failure") << "3" << QStringLiteral("終了コード 3（") << true;
        QTest::newRow("signal") << "signal 9" << QStringLiteral("シグナル 9 で終了（") << true;
    }

    void stopEndsOnlyTheInnermostJob() {
        TemporaryFolder folder;
        const std::string go = folder / "go";
        // The outer job waits for a file that is made once the inner one was stopped.
        Job(HELPER_WRITE_STREAMS, QStringLiteral("wait=%1 ").arg(QString::fromStdString(go)) +
                                      HexStep("outhex", "outer\n"));
        bool nested = false;
        QTimer::singleShot(0, this, [&] {
            nested = true;
            WhenRunning(this, *window_, 2, [&] { ui().Button11->click(); });
            ui().Edit2->setText(QStringLiteral("sleep=30000"));
            ui().Button7->click();
            WriteWholeFile(go, "");
        });
        ui().Button7->click();

        QVERIFY(nested);
        // The inner job was stopped; the outer one ran to its end and said so.
        QCOMPARE(dialogs_.Messages.size(), std::size_t(1));
        QCOMPARE(dialogs_.Messages.front().Text, Done);
        QCOMPARE(TForm1::BoxText(*ui().Memo2), QStringLiteral("outer\n"));
        QVERIFY(!window_->Jobs().Any());
    }
};

QTEST_MAIN(WindowStopTest)
#include "tst_window_stop.moc"
