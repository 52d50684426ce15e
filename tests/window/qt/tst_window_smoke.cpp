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
#include <functional>

namespace {

// Starts `program`, waits up to 10 s and returns whatever it wrote to standard output as UTF-8. If
// the program cannot start or outlives the wait, the text is empty or partial. The polling callers
// then see no match and try again.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Ends a started process on every way out of the test.
struct ProcessStopper {
    // Held by reference, so the stopper must be declared after its QProcess. Locals are destroyed
    // in reverse order, so the stopper then runs while the process object still exists.
    QProcess& Process;
    ~ProcessStopper() {
        // First asks the process to end with terminate(), and only if it is still there after 5 s
        // does it force the end with kill(). The test's temporary servers and programs therefore
        // do not outlive it.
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

  private:
    // Each path is empty when the tool is not on PATH; every test that needs a tool checks for the
    // empty path and skips.
    QString xvfb_ = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    QString xwininfo_ = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
    QString xprop_ = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    QString openbox_ = QStandardPaths::findExecutable(QStringLiteral("openbox"));

    // Starts Xvfb with one screen of `size` (such as "1024x768") on a free display and
    // the program on it; gives the display and the program's top-level window.
    // `beforeProgram` runs once the server is up, `environment` is added to the program's.
    void StartOnServer(QProcess& server, QProcess& program, const QString& size, QString& display,
                       QString& window,
                       const std::function<void(const QString&)>& beforeProgram = {},
                       const QStringList& environmentAdded = {}) {
        // -displayfd 1: the server picks a free display and writes its number to stdout.
        server.start(xvfb_, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                             QStringLiteral("-screen"), QStringLiteral("0"), size + "x24",
                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // QVERIFY here returns only from this helper, not from the test slot, so callers must
        // check QTest::currentTestFailed() before they go on.
        QVERIFY(server.waitForStarted());
        // Waits up to 30 s for the display number line. For example, Xvfb writes "5\n", the line
        // is trimmed, and the display becomes ":5".
        QVERIFY(QTest::qWaitFor([&] { return server.canReadLine(); }, 30000));
        display = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();
        // Runs before the program starts, so anything started here, such as a window manager, is
        // already on the display when the window first maps.
        if (beforeProgram)
            beforeProgram(display);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        // Forcing xcb makes the program connect to this X server through DISPLAY rather than to
        // any other platform the environment names.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Removed so that a value inherited from the test's own environment does not reach the
        // program.
        environment.remove(QStringLiteral("VELBRASK_SCREENSHOT"));
        // Each entry is split at its first '='. For example, "QT_SCALE_FACTOR=2" sets
        // QT_SCALE_FACTOR to "2", and section(u'=', 1) keeps any later '=' inside the value.
        for (const QString& variable : environmentAdded)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VELBRASK_PROGRAM), {});
        QVERIFY(program.waitForStarted());

        // A top-level window named "Velbrask" appears in the server's window tree.
        const QRegularExpression named(QStringLiteral("^\\s*(0x[0-9a-f]+) \"Velbrask\""),
                                       QRegularExpression::MultilineOption);
        // Polls the whole window tree for up to 30 s. MultilineOption lets ^ match each line, so a
        // line such as `  0x200007 "Velbrask": ...` matches and its id is captured.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QRegularExpressionMatch match =
                    named.match(Run(xwininfo_, {QStringLiteral("-display"), display,
                                                QStringLiteral("-root"), QStringLiteral("-tree")}));
                // Written on every poll; on the last, matching poll it holds the first matching
                // window's id. On a miss, captured(1) is empty.
                window = match.captured(1);
                return match.hasMatch();
            },
            30000));
    }

    // A number that xwininfo reports about `window`, such as "Width".
    int WindowInfo(const QString& display, const QString& window, const QString& field) {
        const QString info =
            Run(xwininfo_, {QStringLiteral("-display"), display, QStringLiteral("-id"), window});
        // Builds a pattern such as "^\s*Width:\s*(-?\d+)". The field is escaped because names like
        // "Absolute upper-left X" contain characters that are not plain letters.
        const QRegularExpression line(QStringLiteral("^\\s*") + QRegularExpression::escape(field) +
                                          QStringLiteral(":\\s*(-?\\d+)"),
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = line.match(info);
        // When the field is not found, for instance because xwininfo failed, the result is -100000
        // instead of a coordinate.
        return match.hasMatch() ? match.captured(1).toInt() : -100000;
    }

  private slots:
    // --help and --version print and end, with no window and no display needed (the
    // environment offers none, so a window would end the program with an error).
    void helpAndVersionPrintAndStartNoWindow() {
        struct Case {
            const char* argument;
            const char* starts;
        };
        // Each case must end normally with code 0, begin its standard output with the given text
        // and write nothing to standard error.
        for (const Case& c : {Case{"--help", "使い方: velbrask [ジョブ.ini]\n"},
                              Case{"--version", "Velbrask 1.2\n"}}) {
            QProcess program;
            ProcessStopper stop{program};
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // With DISPLAY and WAYLAND_DISPLAY removed and xcb forced, the program has no server
            // to connect to if it tried to open a window.
            environment.remove(QStringLiteral("DISPLAY"));
            environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            program.setProcessEnvironment(environment);
            program.start(QStringLiteral(VELBRASK_PROGRAM), {QString::fromLatin1(c.argument)});
            QVERIFY(program.waitForFinished(30000));
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
            const QString output = QString::fromUtf8(program.readAllStandardOutput());
            QVERIFY2(output.startsWith(QString::fromUtf8(c.starts)), qPrintable(output));
            QCOMPARE(program.readAllStandardError(), QByteArray());
        }
    }

    void theWindowMapsOnARealDisplay() {
        if (xvfb_.isEmpty() || xwininfo_.isEmpty() || xprop_.isEmpty())
            QSKIP("Xvfb, xwininfo or xprop is not installed");
        QProcess server;
        ProcessStopper stopServer{server};
        QProcess program;
        ProcessStopper stopProgram{program};
        QString display;
        QString window;
        StartOnServer(server, program, QStringLiteral("1024x768"), display, window);
        // StartOnServer's checks cannot end this slot themselves; without this return the test
        // would go on with an empty display or window id.
        if (QTest::currentTestFailed())
            return;
        // "IsViewable" means the window and all its ancestors are mapped, not merely created.
        QVERIFY(Run(xwininfo_, {QStringLiteral("-display"), display, QStringLiteral("-id"), window})
                    .contains(QStringLiteral("Map State: IsViewable")));
        const QString name =
            Run(xprop_, {QStringLiteral("-display"), display, QStringLiteral("-id"), window,
                         QStringLiteral("WM_NAME")});
        // xprop prints the property as `WM_NAME(STRING) = "Velbrask"` or with another type, so
        // only the quoted caption is looked for.
        QVERIFY2(name.contains(QStringLiteral("\"Velbrask\"")), qPrintable(name));
        // The program must still be running after its window was found, not have shown it and
        // ended.
        QCOMPARE(program.state(), QProcess::Running);
    }

    void theWindowFitsASmallRealScreen() {
        // On a 640x480 screen the 800 x 576 window is made smaller and lies on it whole.
        if (xvfb_.isEmpty() || xwininfo_.isEmpty())
            QSKIP("Xvfb or xwininfo is not installed");
        QProcess server;
        ProcessStopper stopServer{server};
        QProcess program;
        ProcessStopper stopProgram{program};
        QString display;
        QString window;
        StartOnServer(server, program, QStringLiteral("640x480"), display, window);
        if (QTest::currentTestFailed())
            return;
        // Retried for up to 30 s because the window can be listed in the tree before it is mapped.
        QTRY_VERIFY_WITH_TIMEOUT(
            Run(xwininfo_, {QStringLiteral("-display"), display, QStringLiteral("-id"), window})
                .contains(QStringLiteral("Map State: IsViewable")),
            30000);
        // Retried for up to 10 s because the shrink to the screen can come after the first map.
        QTRY_VERIFY_WITH_TIMEOUT(WindowInfo(display, window, QStringLiteral("Width")) <= 640,
                                 10000);
        const int left = WindowInfo(display, window, QStringLiteral("Absolute upper-left X"));
        const int top = WindowInfo(display, window, QStringLiteral("Absolute upper-left Y"));
        const int width = WindowInfo(display, window, QStringLiteral("Width"));
        const int height = WindowInfo(display, window, QStringLiteral("Height"));
        // For example, a window at 0,0 of 640x480 passes (0+640 ≤ 640, 0+480 ≤ 480), while one at
        // 10,0 of the same size fails.
        QVERIFY2(
            left >= 0 && top >= 0 && left + width <= 640 && top + height <= 480,
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(left).arg(top).arg(width).arg(height)));
    }

    // Framed by a window manager, the whole window, title bar and frame included, lies
    // on the screen: on 800x600, and on 1280x1024 at scale 2 (a 640x512 screen to Qt).
    void theFramedWindowFitsTheScreen_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("scale");
        // The size is both Xvfb's screen argument and, split at 'x', the bounds the window and its
        // frame are checked against.
        QTest::newRow("800x600") << "800x600"
                                 << "1";
        QTest::newRow("1280x1024 at scale 2") << "1280x1024"
                                              << "2";
    }
    void theFramedWindowFitsTheScreen() {
        QFETCH(QString, size);
        QFETCH(QString, scale);
        if (xvfb_.isEmpty() || xwininfo_.isEmpty() || xprop_.isEmpty() || openbox_.isEmpty())
            QSKIP("Xvfb, xwininfo, xprop or openbox is not installed");
        // Stoppers are destroyed in reverse order, so the program ends first, then the window
        // manager, then the server they both need.
        QProcess server;
        ProcessStopper stopServer{server};
        QProcess manager;
        ProcessStopper stopManager{manager};
        QProcess program;
        ProcessStopper stopProgram{program};
        QString display;
        QString window;
        // Passed to StartOnServer as its beforeProgram step, so openbox is managing the display
        // before the program's window is created.
        const auto startManager = [&](const QString& on) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), on);
            manager.setProcessEnvironment(environment);
            // `--sm-disable` keeps openbox from connecting to a session manager.
            manager.start(openbox_, {QStringLiteral("--sm-disable")});
            QVERIFY(manager.waitForStarted());
            // The manager is up once it names itself on the root window.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    // The root window has _NET_SUPPORTING_WM_CHECK set only while a conforming
                    // manager runs; xprop then prints a line with "window id".
                    return Run(xprop_, {QStringLiteral("-display"), on, QStringLiteral("-root"),
                                        QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                        .contains(QStringLiteral("window id"));
                },
                30000));
        };
        // The scale factor reaches only the program's environment; the screen size given to Xvfb
        // is unchanged.
        StartOnServer(server, program, size, display, window, startManager,
                      {QStringLiteral("QT_SCALE_FACTOR=") + scale});
        if (QTest::currentTestFailed())
            return;
        // The frame's widths, once the manager has framed the window.
        const QRegularExpression extents(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
        QRegularExpressionMatch frame;
        QVERIFY(QTest::qWaitFor(
            [&] {
                frame = extents.match(
                    Run(xprop_, {QStringLiteral("-display"), display, QStringLiteral("-id"), window,
                                 QStringLiteral("_NET_FRAME_EXTENTS")}));
                return frame.hasMatch();
            },
            30000));
        const int frameLeft = frame.captured(1).toInt();
        const int frameRight = frame.captured(2).toInt();
        const int frameTop = frame.captured(3).toInt();
        const int frameBottom = frame.captured(4).toInt();
        // A top extent of zero would mean no title bar, so the window was not framed and the fit
        // check would prove nothing about the frame.
        QVERIFY(frameTop > 0);
        // "1280x1024" gives 1280 and 1024, the same units xwininfo uses for the client's place and
        // size.
        const int screenWidth = size.section(u'x', 0, 0).toInt();
        const int screenHeight = size.section(u'x', 1, 1).toInt();
        // The client's place and size on the screen, and whether it fits with its frame.
        int left = 0, top = 0, width = 0, height = 0;
        // For example, with extents 1, 1, 20, 4 on 800x600, a client at 1,20 of 798x576 fits
        // exactly: 1−1 = 0, 20−20 = 0, 1+798+1 = 800, 20+576+4 = 600.
        const auto fits = [&] {
            left = WindowInfo(display, window, QStringLiteral("Absolute upper-left X"));
            top = WindowInfo(display, window, QStringLiteral("Absolute upper-left Y"));
            width = WindowInfo(display, window, QStringLiteral("Width"));
            height = WindowInfo(display, window, QStringLiteral("Height"));
            return left - frameLeft >= 0 && top - frameTop >= 0 &&
                   left + width + frameRight <= screenWidth &&
                   top + height + frameBottom <= screenHeight;
        };
        // Retried for up to 10 s because the manager may still be moving or resizing the window.
        // On failure, the message shows the last values fits() read.
        QTRY_VERIFY2_WITH_TIMEOUT(fits(),
                                  qPrintable(QStringLiteral("%1,%2 %3x%4 in a frame of %5 %6 %7 %8")
                                                 .arg(left)
                                                 .arg(top)
                                                 .arg(width)
                                                 .arg(height)
                                                 .arg(frameLeft)
                                                 .arg(frameTop)
                                                 .arg(frameRight)
                                                 .arg(frameBottom)),
                                  10000);
    }

    void screenshotWithoutADisplay() {
        QTemporaryDir folder;
        const QString job = folder.filePath(QStringLiteral("job.ini"));
        const QString picture = folder.filePath(QStringLiteral("window.png"));
        // The job runs the argument-printing helper with "shown" as its parameter.
        std::ofstream(job.toStdString())
            << "[Setting]\nExeFile=" << HELPER_PRINT_ARGS << "\nPara=shown\n";
        QProcess program;
        ProcessStopper stopProgram{program};
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform needs no display; its configuration file comes from
        // VELBRASK_OFFSCREEN_SCREEN.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=" VELBRASK_OFFSCREEN_SCREEN));
        // The path where the program is to write its window as a picture.
        environment.insert(QStringLiteral("VELBRASK_SCREENSHOT"), picture);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VELBRASK_PROGRAM), {job});
        // Unlike the mapping tests, the program is expected to end by itself here after running
        // the job and writing the picture.
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        // The end message was answered on its own.
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()),
                 QStringLiteral("終了しました\n"));
        // The image is null when the file was not written or is not a readable PNG.
        const QImage image(picture);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), 800);
    }
};

// The test itself makes no widgets; it only drives external processes, so no GUI application
// object is needed.
QTEST_GUILESS_MAIN(WindowSmokeTest)
#include "tst_window_smoke.moc"
