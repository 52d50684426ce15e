// Start-up: the program argument, the settings file it names, ProgramFolder, and where
// the keyboard focus goes at the window's first activation.
#include "tst_window_support.h"

#include "ProgramFolder.h"
#include "Startup.h"
#include "TestSupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace {

// A job whose program field and output mode are both set, so tests can tell a loaded job from an
// empty one.
const char* const Job = "[Setting]\nExeFile=loaded.exe\n[Flag]\nOutMode=1\n";

// Shows the window and waits for its first activation.
bool ShowAndActivate(TForm1& window) {
    window.show();
    window.activateWindow();
    // False when the window does not become active within QTest's default wait.
    return QTest::qWaitForWindowActive(&window);
}

QString Focused() {
    QWidget* focus = QApplication::focusWidget();
    // An empty name stands for "no widget has the focus".
    return focus ? focus->objectName() : QString();
}

} // namespace

class WindowStartupTest : public QObject {
    Q_OBJECT

  private:
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;

  private slots:
    void init() {
        // Cleared before each test so that each test sees only what its own window sets;
        // moreThanOneArgumentEndsTheProgram expects it to stay empty.
        ProgramFolder.clear();
        dialogs_ = ScriptedDialogs();
    }
    // Destroys the window after each test, before the next test's init.
    void cleanup() { window_.reset(); }

    void noArgument() {
        window_ = MakeWindow(dialogs_);
        QCOMPARE(window_->windowTitle(), QStringLiteral("Velbrask"));
        QCOMPARE(window_->StatusText(), QString());
        QCOMPARE(ProgramFolder, ProgramFileFolder());
        QVERIFY(ShowAndActivate(*window_));
        // Without a job the focus goes to Button2; with a job, even a missing one, the later tests
        // expect Button7.
        QCOMPARE(Focused(), QStringLiteral("Button2"));
        QVERIFY(dialogs_.Messages.empty());
    }

    void oneArgumentWithAFolder() {
        TemporaryFolder folder;
        const std::string path = folder / "job.ini";
        WriteWholeFile(path, Job);
        window_ = MakeWindow(dialogs_, {path});
        QCOMPARE(window_->Controls().Edit1->text(), QStringLiteral("loaded.exe"));
        QCOMPARE(window_->windowTitle(),
                 QStringLiteral("Velbrask - ") + QString::fromStdString(path));
        // Loading changed the fields like typing: the preview follows.
        QCOMPARE(window_->StatusText(), QStringLiteral(" [コマンド] loaded.exe     > "));
        QCOMPARE(ProgramFolder, ProgramFileFolder());
        QVERIFY(ShowAndActivate(*window_));
        QCOMPARE(Focused(), QStringLiteral("Button7"));
        // The job is not run by itself.
        QVERIFY(dialogs_.Messages.empty());
        QCOMPARE(TForm1::BoxText(*window_->Controls().Memo2), QString());
    }

    void aBareNameIsTakenFromTheProgramFolder() {
        // The process id keeps the file name apart from those of other runs that share the program
        // folder.
        const std::string name = "tst-window-startup-" + std::to_string(::getpid()) + ".ini";
        const std::string path = ProgramFileFolder() + name;
        WriteWholeFile(path, Job);
        window_ = MakeWindow(dialogs_, {"", name}); // an empty argument is not counted
        // The file can be removed at once because the constructor has already read it; the title
        // still shows the full path.
        std::filesystem::remove(path);
        QCOMPARE(window_->Controls().Edit1->text(), QStringLiteral("loaded.exe"));
        QCOMPARE(window_->windowTitle(),
                 QStringLiteral("Velbrask - ") + QString::fromStdString(path));
    }

    void aMissingFileEmptiesTheJob() {
        TemporaryFolder folder;
        const std::string path = folder / "missing.ini";
        window_ = MakeWindow(dialogs_, {path});
        QCOMPARE(window_->Controls().Edit1->text(), QString());
        // A missing file leaves the output mode at 0, not at the job's 1, and shows no message.
        QCOMPARE(window_->OutMode(), 0);
        QCOMPARE(window_->windowTitle(),
                 QStringLiteral("Velbrask - ") + QString::fromStdString(path));
        QVERIFY(dialogs_.Messages.empty());
        QVERIFY(ShowAndActivate(*window_));
        QCOMPARE(Focused(), QStringLiteral("Button7"));
    }

    void moreThanOneArgumentEndsTheProgram() {
        TemporaryFolder folder;
        const std::string path = folder / "job.ini";
        WriteWholeFile(path, Job);
        window_ = MakeWindow(dialogs_, {path, "second"});
        QCOMPARE(dialogs_.Messages.size(), std::size_t(1));
        QCOMPARE(dialogs_.Messages.front().Text, QStringLiteral("パラメータは一つです"));
        QCOMPARE(window_->Controls().Edit1->text(), QString());
        QCOMPARE(window_->windowTitle(), QStringLiteral("Velbrask"));
        // After the error, the program folder is not set at all.
        QCOMPARE(ProgramFolder, std::string());

        // The end request is queued: the event loop, once running, ends with it.
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, [&loop] { loop.exit(99); });
        // Exits with 0 only if the program's queued end request reaches the loop; if the 10 s
        // timer comes first, exec() returns 99.
        QCOMPARE(loop.exec(), 0);
    }

    void theFocusIsPlacedOnlyOnce() {
        TemporaryFolder folder;
        const std::string path = folder / "job.ini";
        WriteWholeFile(path, Job);
        window_ = MakeWindow(dialogs_, {path});
        QVERIFY(ShowAndActivate(*window_));
        QCOMPARE(Focused(), QStringLiteral("Button7"));
        // Moves the focus away from Button7, so a second placement at reactivation would show as
        // Button7 again.
        window_->Controls().Edit3->setFocus();

        // Another window takes the activation and gives it back.
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QCOMPARE(Focused(), QStringLiteral("Edit3"));
    }

    void enterPressesTheFocusedButton() {
        TemporaryFolder folder;
        const std::string path = folder / "job.ini";
        WriteWholeFile(path, std::string("[Setting]\nExeFile=") + HELPER_ECHO_STDIN + "\n");
        window_ = MakeWindow(dialogs_, {path});
        QVERIFY(ShowAndActivate(*window_));
        // Return with Shift held must not press the focused button, so no message appears.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(dialogs_.Messages.empty());
        // A plain Return presses the focused run button; the echo job ends and its end message is
        // the only one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialogs_.Messages.size(), std::size_t(1));
        QCOMPARE(dialogs_.Messages.front().Text, QStringLiteral("終了しました"));
    }
};

// Unlike the smoke test, these tests create widgets, so a full QApplication is made.
QTEST_MAIN(WindowStartupTest)
#include "tst_window_startup.moc"
