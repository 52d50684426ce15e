// Starts the real program on a real X server (Xvfb, started here on a free display) and
// checks that its main window maps with the caption "Velbrask"; and without a display,
// that it renders the window with its job run to a PNG.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace {

// Runs a helper program and returns its standard output decoded as UTF-8. Each call waits at most
// ten seconds, which keeps every poll of the thirty-second waits below short.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Ends a started process on every way out of the test.
struct ProcessStopper {
    // This holds a reference, so the stopper must be declared after the process it ends. Locals
    // are destroyed in reverse order, so the stopper runs while that QProcess still exists.
    QProcess& Process;
    // Only a process that is still running is touched. It is asked to terminate first and is
    // killed only if it has not ended within five seconds. The wait after the kill lets the
    // process end before its QProcess is destroyed.
    ~ProcessStopper() {
        if (Process.state() != QProcess::NotRunning) {
            Process.terminate();
            if (!Process.waitForFinished(5000)) {
                Process.kill();
                Process.waitForFinished(5000);
            }
        }
    }
};

} // namespace

class WindowSmokeTest : public QObject {
    Q_OBJECT

  private slots:
    void theWindowMapsOnARealDisplay() {
        // Xvfb, xwininfo and xprop are each looked up on PATH. If any one is missing, the test is
        // skipped rather than failed.
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
        const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
        if (xvfb.isEmpty() || xwininfo.isEmpty() || xprop.isEmpty())
            QSKIP("Xvfb, xwininfo or xprop is not installed");

        // -displayfd 1: the server picks a free display and writes its number to stdout.
        QProcess server;
        // Each QVERIFY below returns early on failure, and this stopper ends the server on those
        // returns too. stopProgram is declared later, so it ends the program before the server is
        // stopped.
        ProcessStopper stopServer{server};
        server.start(xvfb,
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QStringLiteral("1024x768x24"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(server.waitForStarted());
        // Waits up to thirty seconds for the display number. A line such as "99\n" is trimmed and
        // prefixed to give ":99".
        QVERIFY(QTest::qWaitFor([&] { return server.canReadLine(); }, 30000));
        const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();

        QProcess program;
        ProcessStopper stopProgram{program};
        // Starts from the test's own environment, then points the program at the new server and
        // forces the xcb platform. VELBRASK_SCREENSHOT is removed so an inherited value never
        // reaches the program here; only the second test sets it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("VELBRASK_SCREENSHOT"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VELBRASK_PROGRAM), {});
        QVERIFY(program.waitForStarted());

        // A top-level window named "Velbrask" appears in the server's window tree.
        const QRegularExpression named(QStringLiteral("^\\s*(0x[0-9a-f]+) \"Velbrask\""),
                                       QRegularExpression::MultilineOption);
        // Each poll sets this to the id captured from the tree, such as "0x400005". After the wait
        // it holds the id of the first successful match.
        QString window;
        // MultilineOption lets ^ match at the start of every line of the tree listing. A line
        // counts only if a hex id is followed by the quoted name "Velbrask".
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QRegularExpressionMatch match =
                    named.match(Run(xwininfo, {QStringLiteral("-display"), display,
                                               QStringLiteral("-root"), QStringLiteral("-tree")}));
                window = match.captured(1);
                return match.hasMatch();
            },
            30000));
        // Being listed in the tree is not enough. xwininfo reports "Map State: IsViewable" only
        // when the window and all of its ancestors are mapped.
        QVERIFY(Run(xwininfo, {QStringLiteral("-display"), display, QStringLiteral("-id"), window})
                    .contains(QStringLiteral("Map State: IsViewable")));
        // The title is read again through WM_NAME. On failure, QVERIFY2 prints xprop's whole
        // output.
        const QString name = Run(xprop, {QStringLiteral("-display"), display, QStringLiteral("-id"),
                                         window, QStringLiteral("WM_NAME")});
        QVERIFY2(name.contains(QStringLiteral("\"Velbrask\"")), qPrintable(name));
        // The program must still be running after its window appeared.
        QCOMPARE(program.state(), QProcess::Running);
    }

    void screenshotWithoutADisplay() {
        QTemporaryDir folder;
        const QString job = folder.filePath(QStringLiteral("job.ini"));
        const QString picture = folder.filePath(QStringLiteral("window.png"));
        // Writes a job whose [Setting] section names the helper program and the parameter "shown".
        // The temporary stream is closed at the end of this statement, before the program starts.
        std::ofstream(job.toStdString())
            << "[Setting]\nExeFile=" << HELPER_PRINT_ARGS << "\nPara=shown\n";
        QProcess program;
        ProcessStopper stopProgram{program};
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The plugin name and the screen config path are joined as adjacent string literals at
        // compile time. No X server is needed in this test.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=" VELBRASK_OFFSCREEN_SCREEN));
        environment.insert(QStringLiteral("VELBRASK_SCREENSHOT"), picture);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VELBRASK_PROGRAM), {job});
        // The program gets up to sixty seconds to run the job, write the picture and exit by
        // itself, with exit code 0.
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        // The end message was answered on its own.
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()),
                 QStringLiteral("終了しました\n"));
        const QImage image(picture);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), 800);
    }
};

// The test process builds no GUI application object; only the started program draws.
QTEST_GUILESS_MAIN(WindowSmokeTest)
#include "tst_window_smoke.moc"
