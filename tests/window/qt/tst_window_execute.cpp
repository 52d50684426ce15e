// Execute through the window with real child programs: the boxes, the order of the end
// message and the status text, a failed start, a run nested inside another, output shown
// while it arrives, a large standard error, and output that can no longer be kept.
#include "tst_window_support.h"

#include "ConsoleRedirect.h"
#include "ExecuteJob.h"
#include "OutputCapture.h"
#include "TMemo.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

const QString Done = QStringLiteral("終了しました");

} // namespace

class WindowExecuteTest : public QObject {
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
    void Execute() { ui().Button7->click(); }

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

    void outputsThenMessageThenStatus() {
        // Every byte value, CR and LF among them, and bytes that are not UTF-8.
        Job(HELPER_WRITE_STREAMS, QStringLiteral("out=600 err=40"));
        ui().Memo1->setPlainText(QStringLiteral("kept"));
        Execute();

        const QString output = TerminalShown(Pattern(600));
        const QString error = TerminalShown(Pattern(40));
        QVERIFY(dialogs_.Errors.empty());
        QCOMPARE(dialogs_.Messages.size(), std::size_t(1));
        const ScriptedDialogs::Shown& box = dialogs_.Messages.front();
        QCOMPARE(box.Text, Done);
        // While the box is up: new outputs, and the status still empty.
        QCOMPARE(box.StatusText, QString());
        QCOMPARE(box.Output.size(), output.size());
        QCOMPARE(box.Output, output);
        QCOMPARE(box.Error, error);
        // After it closed.
        QCOMPARE(window_->StatusText(), Done);
        QCOMPARE(TForm1::BoxText(*ui().Memo1), QStringLiteral("kept"));
    }

    void inputIsSentAsTheBoxHoldsIt_data() {
        QTest::addColumn<QString>("input");
        QTest::newRow("empty") << QString();
        QTest::newRow("last line without a break") << QStringLiteral("one\ntwo");
        QTest::newRow("final break") << QStringLiteral("one\n");
        QTest::newRow("no-break space and Japanese") << QStringLiteral("a\u00a0b 日本語");
    }
    void inputIsSentAsTheBoxHoldsIt() {
        QFETCH(QString, input);
        Job(HELPER_ECHO_STDIN, {});
        ui().Memo1->setPlainText(input);
        Execute();
        // On Linux the end of the input is the pipe's close: no end byte follows the text.
        QCOMPARE(TForm1::BoxText(*ui().Memo2), input);
        // Nothing on standard error: the box that held one empty line is emptied.
        QCOMPARE(TForm1::BoxText(*ui().Memo3), QString());
        QCOMPARE(TForm1::BoxText(*ui().Memo1), input);
    }

    void anEqualTextLeavesTheBoxUntouched() {
        Job(HELPER_WRITE_STREAMS, HexStep("outhex", "out\n") + u' ' + HexStep("errhex", "err\n"));
        Execute();
        const int outputRevision = ui().Memo2->document()->revision();
        ui().Memo3->setPlainText(QStringLiteral("changed by hand"));
        const int errorRevision = ui().Memo3->document()->revision();
        Execute();
        QCOMPARE(ui().Memo2->document()->revision(), outputRevision);
        QVERIFY(ui().Memo3->document()->revision() != errorRevision);
        QCOMPARE(TForm1::BoxText(*ui().Memo3), QStringLiteral("err\n"));
    }

    void aTabInTheParametersSeparatesArguments() {
        // Parameters pasted from a table or a script often carry tabs; the program gets
        // them as separate arguments, as it would from a blank.
        Job(HELPER_PRINT_ARGS, QStringLiteral("a\tb \"c\td\""));
        Execute();
        QCOMPARE(TForm1::BoxText(*ui().Memo2), QStringLiteral("61\n62\n630964\n"));
    }

    void runsInTheFolderField() {
        TemporaryFolder folder;
        Job(HELPER_PRINT_CWD, {});
        ui().Edit6->setText(QString::fromStdString(folder.Path()));
        Execute();
        QCOMPARE(TForm1::BoxText(*ui().Memo2), QString::fromStdString(folder.Path()));
        // The current directory stays as the run set it.
        QCOMPARE(QString::fromStdString(CurrentFolder()), QString::fromStdString(folder.Path()));
    }

    void aFailedStartShowsTheError() {
        ui().Memo2->setPlainText(QStringLiteral("previous output"));
        ui().Memo3->setPlainText(QStringLiteral("previous error"));
        Job("/nonexistent-velbrask-folder/program", {});
        QVERIFY(!window_->StatusText().isEmpty()); // the preview
        Execute();

        QVERIFY(dialogs_.Messages.empty());
        QCOMPARE(dialogs_.Errors.size(), std::size_t(1));
        // The system's message under a line naming what was tried.
        const QString message = QString::fromStdString(OSErrorMessage(ENOENT));
        QCOMPARE(dialogs_.Errors.front().Text,
                 QStringLiteral("実行できません: /nonexistent-velbrask-folder/program\r\n") +
                     message + u'.');
        QVERIFY(message.startsWith(QStringLiteral("システムエラー。コード：2.\r\n")));
        // The run panel tells what became of this Execute.
        QCOMPARE(window_->RunStatusPanel()->text(), QStringLiteral("開始できません"));
        QVERIFY(window_->RunStatusPanel()->styleSheet().contains(QStringLiteral("color")));
        QCOMPARE(window_->StatusText(), QString());
        QCOMPARE(TForm1::BoxText(*ui().Memo2), QStringLiteral("previous output"));
        QCOMPARE(TForm1::BoxText(*ui().Memo3), QStringLiteral("previous error"));
    }

    void aSecondRunNestsInsideTheFirst() {
        TemporaryFolder folder;
        const std::string go = folder / "go";
        // The first run waits until the nested one has ended.
        Job(HELPER_WRITE_STREAMS, QStringLiteral("wait=%1 ").arg(QString::fromStdString(go)) +
                                      HexStep("errhex", "first\n"));
        bool nested = false;
        QTimer::singleShot(0, this, [&] {
            nested = true;
            ui().Edit2->setText(HexStep("outhex", "nested\n"));
            Execute();
            WriteWholeFile(go, "");
        });
        Execute();

        QVERIFY(nested);
        QVERIFY(dialogs_.Errors.empty());
        QCOMPARE(dialogs_.Messages.size(), std::size_t(2));
        // The nested run shows its texts and its box first ...
        QCOMPARE(dialogs_.Messages[0].Output, QStringLiteral("nested\n"));
        QCOMPARE(dialogs_.Messages[0].Error, QString());
        // ... then the first one replaces them with its own.
        QCOMPARE(dialogs_.Messages[1].Output, QString());
        QCOMPARE(dialogs_.Messages[1].Error, QStringLiteral("first\n"));
        QCOMPARE(window_->StatusText(), Done);
    }

    void outputShowsWhileTheJobRuns() {
        TemporaryFolder folder;
        const std::string go = folder / "go";
        // The job writes, then waits until the test has seen the output in the box. The
        // output's unfinished line shows at once, and grows in place.
        Job(HELPER_WRITE_STREAMS, HexStep("outhex", "abcde") + u' ' + HexStep("errhex", "xyz") +
                                      QStringLiteral(" wait=%1 ").arg(QString::fromStdString(go)) +
                                      HexStep("outhex", "fg"));
        ui().Memo2->setPlainText(QStringLiteral("previous"));
        bool seenLive = false;
        // Looked at from timer ticks inside the running job's event dispatch (waiting
        // there would hold up the run itself): the boxes follow the output.
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            if (TForm1::BoxText(*ui().Memo2) == QStringLiteral("abcde") &&
                TForm1::BoxText(*ui().Memo3) == QStringLiteral("xyz")) {
                seenLive = true;
                look.stop();
                WriteWholeFile(go, "");
            }
        });
        look.start(20);
        Execute();
        QVERIFY(seenLive);
        QCOMPARE(TForm1::BoxText(*ui().Memo2), QStringLiteral("abcdefg"));
        QCOMPARE(dialogs_.Messages.size(), std::size_t(1));
        QCOMPARE(window_->StatusText(), Done);
    }

    void aLargeStandardErrorGetsUniformLineBreaks() {
        // Over the size the boxes show through their lazy view, which breaks lines at LF
        // only: CR LF must have become LF before it.
        constexpr int kLines = 150000;
        Job(HELPER_WRITE_STREAMS, QStringLiteral("errcrlf=%1").arg(kLines));
        Execute();
        QString expected;
        for (int k = 1; k <= kLines; ++k)
            expected += QStringLiteral("line %1\n").arg(k);
        QVERIFY(expected.size() > qsizetype(TMemo::kLazyThreshold));
        // What is left to show after the run's end is shown in the timer's ticks.
        QVERIFY(QTest::qWaitFor([this] { return !ui().Memo3->IsLive(); }, 30000));
        QVERIFY(ui().Memo3->IsLazy());
        const QString shown = TForm1::BoxText(*ui().Memo3);
        QVERIFY(!shown.contains(u'\r'));
        QCOMPARE(shown.size(), expected.size());
        QCOMPARE(shown, expected);
    }

    void outputThatCannotBeKeptStopsTheJob() {
        // A file-size limit stands in for a full disk: the output beyond what is held in
        // memory cannot be written to its temporary file. The job would then sleep half a
        // minute; it is stopped instead, with a message, and what was kept stays.
        const std::size_t inMemory = OutputCapture::kDefaultMemoryLimit;
        Job(HELPER_WRITE_STREAMS, QStringLiteral("out=%1 sleep=30000").arg(inMemory + (8u << 20)));
        struct sigaction ignore {
        }, previousAction{};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previousAction);
        rlimit previousLimit{};
        getrlimit(RLIMIT_FSIZE, &previousLimit);
        rlimit limit = previousLimit;
        limit.rlim_cur = 512 << 10;
        setrlimit(RLIMIT_FSIZE, &limit);
        QElapsedTimer took;
        took.start();
        Execute();
        setrlimit(RLIMIT_FSIZE, &previousLimit);
        sigaction(SIGXFSZ, &previousAction, nullptr);

        QVERIFY(took.elapsed() < 20000);
        QVERIFY(dialogs_.Messages.empty());
        QCOMPARE(dialogs_.Errors.size(), std::size_t(1));
        QVERIFY2(dialogs_.Errors.front().Text.startsWith(
                     QStringLiteral("出力を一時ファイルに書き込めないため、実行を停止しました。")),
                 qPrintable(dialogs_.Errors.front().Text));
        QCOMPARE(window_->StatusText(), QStringLiteral("停止しました"));
        QVERIFY(ui().Memo2->IsLazy());
        QVERIFY(ui().Memo2->LazyView() != nullptr);
        QVERIFY(!window_->Jobs().Any());
    }
};

QTEST_MAIN(WindowExecuteTest)
#include "tst_window_execute.moc"
