// Which editor opens the parameter file, and the command line it is started with.
#include "EditorCommand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A folder of fake programs: each name given becomes an executable (or, with a
// trailing '-', a non-executable) file.
void MakePrograms(const QString& folder, const QStringList& names) {
    // The name is taken by value because a trailing '-' is chopped off it below; "gedit-", for
    // example, makes a file named "gedit" with no execute bit.
    for (QString name : names) {
        bool executable = !name.endsWith(QLatin1Char('-'));
        if (!executable) {
            name.chop(1);
        }
        QFile file(folder + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Any content would do; the file only has to exist and carry the permissions set below.
        file.write("#!/bin/sh\n");
        file.close();
        // Only the owner bits are set, so whether a file counts as a program depends only on
        // ExeOwner being added for names without the '-'.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable) {
            permissions |= QFile::ExeOwner;
        }
        QVERIFY(file.setPermissions(permissions));
    }
}

} // namespace

class EditorCommandTest : public QObject {
    Q_OBJECT
  private slots:
    void commandLine_data();
    void commandLine();
};

// Each row gives the programs in folder a and in folder b, the VELBRASK_EDITOR-style choice, the
// parameter field, the expected command line and the PATH value.
void EditorCommandTest::commandLine_data() {
    // Folders "a" and "b" are on PATH as `path` gives it, and "a" is the current folder;
    // "{a}" and "{b}" in `path` and in the expected line stand for their full paths.
    QTest::addColumn<QStringList>("programsA");
    QTest::addColumn<QStringList>("programsB");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("path");

    // A chosen editor given with a slash is used as written, even though "/opt/ed/myedit" does not
    // exist and gedit is on PATH.
    QTest::newRow("chosen by full path")
        << QStringList{"gedit"} << QStringList{} << "/opt/ed/myedit"
        << "a.txt"
        << "/opt/ed/myedit a.txt"
        << "{a}:{b}";
    QTest::newRow("chosen bare name found on PATH")
        << QStringList{"gedit"} << QStringList{"myedit"} << "myedit"
        << "a.txt"
        << "{b}/myedit a.txt"
        << "{a}:{b}";
    // A chosen bare name that no PATH folder holds is kept bare, so the start itself reports the
    // failure.
    QTest::newRow("chosen bare name found nowhere is still tried")
        << QStringList{"gedit"} << QStringList{} << "nosuchedit"
        << "a.txt"
        << "nosuchedit a.txt"
        << "{a}:{b}";
    QTest::newRow("chosen path with a blank is quoted")
        << QStringList{} << QStringList{} << "/opt/my ed/edit"
        << "a.txt"
        << "\"/opt/my ed/edit\" a.txt"
        << "{a}:{b}";
    // leafpad sits in the earlier folder a, yet mousepad in b is picked, because the editor list
    // is walked first and PATH only for each candidate.
    QTest::newRow("first editor of the list wins over PATH order")
        << QStringList{"leafpad"} << QStringList{"mousepad"} << ""
        << "a.txt"
        << "{b}/mousepad a.txt"
        << "{a}:{b}";
    QTest::newRow("earlier PATH folder wins for one editor")
        << QStringList{"kate"} << QStringList{"kate"} << ""
        << "a.txt"
        << "{a}/kate a.txt"
        << "{a}:{b}";
    QTest::newRow("a file that cannot be executed is passed over")
        << QStringList{"gedit-"} << QStringList{"pluma"} << ""
        << "a.txt"
        << "{b}/pluma a.txt"
        << "{a}:{b}";
    QTest::newRow("field kept unchanged, quotes included")
        << QStringList{"xed"} << QStringList{} << ""
        << "\"my file.txt\""
        << "{a}/xed \"my file.txt\""
        << "{a}:{b}";
    QTest::newRow("empty field: the editor and one blank")
        << QStringList{"xed"} << QStringList{} << ""
        << ""
        << "{a}/xed "
        << "{a}:{b}";
    // xdg-open is a fallback only when no listed editor was found and the field names a file.
    QTest::newRow("no editor: xdg-open for a named file")
        << QStringList{"xdg-open"} << QStringList{} << ""
        << "sub/p.txt"
        << "{a}/xdg-open sub/p.txt"
        << "{a}:{b}";
    QTest::newRow("no editor and no file: nothing to start")
        << QStringList{"xdg-open"} << QStringList{} << ""
        << ""
        << ""
        << "{a}:{b}";
    // A field of two quotes unquotes to an empty name, so it counts as no file, like the row
    // before.
    QTest::newRow("no editor, quotes alone name no file")
        << QStringList{"xdg-open"} << QStringList{} << ""
        << "\"\""
        << ""
        << "{a}:{b}";
    QTest::newRow("nothing at all") << QStringList{} << QStringList{} << ""
                                    << "a.txt"
                                    << ""
                                    << "{a}:{b}";
    // With PATH ":{b}" the empty first entry means the current folder, which is a, so gedit there
    // wins over b and is written as "./gedit", not with a's full path.
    QTest::newRow("empty PATH entry: the current folder")
        << QStringList{"gedit"} << QStringList{"gedit"} << ""
        << "a.txt"
        << "./gedit a.txt"
        << ":{b}";
}

void EditorCommandTest::commandLine() {
    QFETCH(QStringList, programsA);
    QFETCH(QStringList, programsB);
    QFETCH(QString, chosen);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QFETCH(QString, path);

    QTemporaryDir a;
    QTemporaryDir b;
    QVERIFY(a.isValid() && b.isValid());
    MakePrograms(a.path(), programsA);
    MakePrograms(b.path(), programsB);

    EditorEnvironment env;
    env.Chosen = chosen.toStdString();
    // The placeholders are replaced only after the temporary folders exist, since their paths are
    // known only then.
    path.replace(QLatin1String("{a}"), a.path()).replace(QLatin1String("{b}"), b.path());
    env.Path = path.toStdString();
    expected.replace(QLatin1String("{a}"), a.path()).replace(QLatin1String("{b}"), b.path());

    const QString keptFolder = QDir::currentPath();
    // Folder a becomes the current folder so that an empty PATH entry finds a's programs.
    QVERIFY(QDir::setCurrent(a.path()));
    const QString line = QString::fromStdString(EditorCommandLine(field.toStdString(), env));
    // The folder is restored before QCOMPARE, because a failing QCOMPARE returns at once and would
    // leave later tests in a.
    QVERIFY(QDir::setCurrent(keptFolder));
    QCOMPARE(line, expected);
}

// No application object is created; EditorCommandLine needs only the environment and the file
// system.
QTEST_APPLESS_MAIN(EditorCommandTest)
#include "tst_commands_editor.moc"
