// The Debian package as a user gets it: built by cpack, unpacked into a temporary root
// with dpkg-deb -x, and its programs, help, desktop entry, icons and manual pages
// checked there.
#include "Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Result of one child process. ExitCode stays -1 when the program could not be started, ran past
// its time limit or crashed, so a check for ExitCode == 0 fails in each of those cases as well.
struct Outcome {
    int ExitCode = -1;
    QString Output;
    QString Errors;
};

// Starts the program with the given environment and waits up to waitMs (two minutes unless given)
// for it to end. Both output streams are read as UTF-8 only after it has ended. If the program
// never starts or never finishes, it is killed and the Outcome carries only an Errors text naming
// the program.
Outcome Run(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
            int waitMs = 120000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Without this, a child that reads standard input would wait for input that never comes until
    // the time limit; with it, such a child sees end of file at once.
    process.closeWriteChannel(); // nothing on standard input
    Outcome outcome;
    // If the start fails, the || stops there, so waitForFinished is never called on a process that
    // does not exist.
    if (!process.waitForStarted() || !process.waitForFinished(waitMs)) {
        process.kill();
        // Waiting after kill lets the killed process be reaped before the QProcess goes out of
        // scope.
        process.waitForFinished();
        outcome.Errors = QStringLiteral("did not run to its end: ") + program;
        return outcome;
    }
    // After a crash, exitCode has no meaning, so a crash is reported as -1, the same as a timeout.
    outcome.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.Output = QString::fromUtf8(process.readAllStandardOutput());
    outcome.Errors = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

// An unreadable or missing file gives the marker text instead of empty bytes, so a contains check
// on it fails and the marker shows up in the failure message.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Builds the package once in initTestCase. Every later slot reads package_ or the files under
// Root(), so all of them rely on that setup. A QSKIP in initTestCase skips every test function in
// the class.
class PackageTest : public QObject {
    Q_OBJECT

  private:
    // Holds the cpack output folder "out", the unpacked tree "root" and the job files the slots
    // write. All of them are deleted together when the test object goes away.
    QTemporaryDir folder_;
    QString package_;
    QString Root() const { return folder_.filePath(QStringLiteral("root")); }
    // Maps a path under /usr into the unpacked tree: "bin/velbrask-run" becomes
    // <folder>/root/usr/bin/velbrask-run.
    QString Installed(const QString& path) const { return Root() + QStringLiteral("/usr/") + path; }

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // If any one of these tools is missing, the whole class is skipped instead of failing.
        for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(tool)));
        }
        const QString out = folder_.filePath(QStringLiteral("out"));
        const Outcome built =
            Run(QStringLiteral("cpack"),
                {QStringLiteral("--config"), QStringLiteral(VELBRASK_CPACK_CONFIG),
                 QStringLiteral("-B"), out},
                QProcessEnvironment::systemEnvironment(), 600000);
        QVERIFY2(built.ExitCode == 0, qPrintable(built.Output + built.Errors));
        const QStringList debs =
            QDir(out).entryList({QStringLiteral("velbrask_*.deb")}, QDir::Files);
        // Exactly one matching .deb must be found. QCOMPARE returns from the slot on failure, so
        // front() below is never called on an empty list.
        QCOMPARE(debs.size(), 1);
        package_ = QDir(out).filePath(debs.front());
        const Outcome unpacked =
            Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), package_, Root()});
        QVERIFY2(unpacked.ExitCode == 0, qPrintable(unpacked.Errors));
    }

    void nameVersionAndDependencies() {
        // The underscore after the version makes sure the version field in the file name is
        // complete: a version of 1.2 does not match a file named velbrask_1.20_.
        QVERIFY(QFileInfo(package_).fileName().startsWith(
            QStringLiteral("velbrask_" VELBRASK_VERSION "_")));
        // dpkg-deb -f prints each named control field as a "Field: value" line.
        const Outcome fields = Run(QStringLiteral("dpkg-deb"),
                                   {QStringLiteral("-f"), package_, QStringLiteral("Package"),
                                    QStringLiteral("Version"), QStringLiteral("Depends")});
        QCOMPARE(fields.ExitCode, 0);
        QVERIFY2(fields.Output.contains(QStringLiteral("Package: velbrask\n")),
                 qPrintable(fields.Output));
        // The trailing newline keeps a longer version that merely begins with VELBRASK_VERSION
        // from passing.
        QVERIFY(fields.Output.contains(QStringLiteral("Version: " VELBRASK_VERSION "\n")));
        // Computed from the programs' shared libraries, plus the platform plugins.
        for (const char* dependency : {"libqt6widgets6", "libc6", "qt6-qpa-plugins"})
            QVERIFY2(fields.Output.contains(QString::fromLatin1(dependency)),
                     qPrintable(fields.Output));
    }

    // printf prints its argument with no newline. An output of exactly "installed" therefore shows
    // that the runner passed Para as the argument to ExeFile and wrote nothing else to standard
    // output.
    void runnerRunsFromThere() {
        const Outcome help =
            Run(Installed(QStringLiteral("bin/velbrask-run")), {QStringLiteral("--help")});
        QCOMPARE(help.ExitCode, 0);
        QVERIFY(help.Output.startsWith(QStringLiteral("Usage: velbrask-run")));

        const QString job = folder_.filePath(QStringLiteral("job.ini"));
        QFile file(job);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Setting]\nExeFile=printf\nPara=installed\n");
        file.close();
        const Outcome ran = Run(Installed(QStringLiteral("bin/velbrask-run")), {job});
        QCOMPARE(ran.ExitCode, 0);
        QCOMPARE(ran.Output, QStringLiteral("installed"));
    }

    void windowRunsFromThereAndFindsItsHelp() {
        const QString program = Installed(QStringLiteral("bin/velbrask"));
        // The help the program looks up from its own path is the installed one.
        const QString help = QString::fromStdString(FindHelpFile(program.toStdString()));
        // canonicalFilePath resolves symbolic links and ".." on both sides, so the two names are
        // compared as files, not as spellings.
        QCOMPARE(QFileInfo(help).canonicalFilePath(),
                 QFileInfo(Installed(QStringLiteral("share/velbrask/velbrask.hlp")))
                     .canonicalFilePath());
        // Comparing against the help source shows that the package installs the help file
        // unchanged.
        QCOMPARE(Contents(help), Contents(QStringLiteral(VELBRASK_HELP_SOURCE)));

        // The window starts, runs a job and renders itself.
        const QString job = folder_.filePath(QStringLiteral("window.ini"));
        QFile file(job);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Setting]\nExeFile=printf\nPara=shown\n");
        file.close();
        const QString picture = folder_.filePath(QStringLiteral("window.png"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=" VELBRASK_OFFSCREEN_SCREEN));
        // The run is expected to write its rendering to this path; a non-empty file afterwards is
        // the proof that the window rendered.
        environment.insert(QStringLiteral("VELBRASK_SCREENSHOT"), picture);
        // The window's words in Japanese, whatever the machine's locale.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("ja_JP.UTF-8"));
        const Outcome shown = Run(program, {job}, environment);
        QVERIFY2(shown.ExitCode == 0, qPrintable(shown.Errors));
        // The whole standard output must be this Japanese line plus a newline. printf's own
        // "shown" is not expected to reach the window program's output.
        QCOMPARE(shown.Output, QStringLiteral("終了しました\n"));
        QVERIFY(QFileInfo(picture).size() > 0);
    }

    void desktopEntryIsValid() {
        const QString validator =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
        const QString entry = Installed(QStringLiteral("share/applications/velbrask.desktop"));
        const Outcome checked = Run(validator, {entry});
        // desktop-file-validate may exit 0 and still print hints, so an empty output is required
        // as well, which means no warnings either.
        QVERIFY2(checked.ExitCode == 0 && checked.Output.isEmpty(),
                 qPrintable(checked.Output + checked.Errors));
        const QByteArray text = Contents(entry);
        // "GenericName[ja]=" only checks that a Japanese generic name key is present; its value is
        // not checked.
        for (const char* line : {"Exec=velbrask %f", "Icon=velbrask", "Categories=Development;",
                                 "Name=Velbrask", "GenericName[ja]="})
            QVERIFY2(text.contains(line), line);
    }

    void iconsAndManualPages() {
        // Each listed hicolor size must have a non-empty PNG at <size>x<size>/apps/velbrask.png.
        for (int size : {16, 32, 48, 64}) {
            const QString icon =
                Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/velbrask.png").arg(size));
            QVERIFY2(QFileInfo(icon).size() > 0, qPrintable(icon));
        }
        // Compressed, as Debian's policy asks.
        for (const char* page : {"velbrask.1", "velbrask-run.1"}) {
            const QString path =
                Installed(QStringLiteral("share/man/man1/") + QString::fromLatin1(page));
            // The plain page must be absent. The .gz beside it must decompress, and must start
            // with ".TH ", the roff macro that opens a manual page.
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
            const Outcome text = Run(QStringLiteral("gzip"), {QStringLiteral("-dc"), path + ".gz"});
            QVERIFY2(text.ExitCode == 0 && text.Output.startsWith(QStringLiteral(".TH ")),
                     qPrintable(path + ".gz: " + text.Errors));
        }
    }

    void copyrightAndChangelog() {
        const QString doc = Installed(QStringLiteral("share/doc/velbrask/"));
        QVERIFY(Contents(doc + "copyright").contains("Copyright (C) 2026 Velbrask"));
        const Outcome changelog =
            Run(QStringLiteral("gzip"), {QStringLiteral("-dc"), doc + "changelog.gz"});
        QVERIFY2(changelog.ExitCode == 0, qPrintable(changelog.Errors));
        // Its newest entry is this version.
        QVERIFY2(changelog.Output.startsWith(QStringLiteral("velbrask (" VELBRASK_VERSION ") ")),
                 qPrintable(changelog.Output));
    }

    // The example job runs from the package whatever folder it is started in.
    void exampleJobRunsFromAnyFolder() {
        const QString example =
            Installed(QStringLiteral("share/doc/velbrask/examples/sort-names.ini"));
        QVERIFY2(QFileInfo::exists(example), qPrintable(example));
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        // Three unrelated working folders are used. If the runner found the example's files
        // through the working folder rather than through the job's own location, at least one of
        // them would fail.
        for (const QString& start : {elsewhere.path(), QStringLiteral("/"), Root()}) {
            // QProcess is used directly here because Run has no way to set a working folder.
            QProcess runner;
            runner.setWorkingDirectory(start);
            runner.start(Installed(QStringLiteral("bin/velbrask-run")), {example});
            runner.closeWriteChannel();
            QVERIFY(runner.waitForFinished(60000));
            const QString output = QString::fromUtf8(runner.readAllStandardOutput());
            QVERIFY2(runner.exitCode() == 0,
                     qPrintable(start + ": " + QString::fromUtf8(runner.readAllStandardError())));
            const QStringList names = output.split(u'\n', Qt::SkipEmptyParts);
            // Eight names must come out. The first must be "Aoki Mei", so the output is in the
            // example's order, and Japanese names must survive the run.
            QCOMPARE(names.size(), 8);
            QCOMPARE(names.front(), QStringLiteral("Aoki Mei"));
            QVERIFY(names.contains(QStringLiteral("佐藤 花子")));
        }
    }

    // Lintian finds no error in the package; its warnings are shown.
    void lintianFindsNoError() {
        const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
        if (lintian.isEmpty())
            QSKIP("lintian is not installed");
        const Outcome checked =
            Run(lintian, {QStringLiteral("--fail-on"), QStringLiteral("error"),
                          QStringLiteral("--tag-display-limit"), QStringLiteral("0"), package_});
        for (const QString& line : checked.Output.split(u'\n', Qt::SkipEmptyParts))
            qInfo("lintian: %s", qPrintable(line));
        QVERIFY2(checked.ExitCode == 0, qPrintable(checked.Output + checked.Errors));
        // The exit status and the "E: " tags are checked separately, so an error shows up even if
        // the exit status missed it.
        QVERIFY2(!checked.Output.contains(QStringLiteral("E: ")), qPrintable(checked.Output));
    }
};

// The test itself needs no GUI: the window program runs in a child process on the offscreen
// platform.
QTEST_GUILESS_MAIN(PackageTest)
#include "tst_package.moc"
