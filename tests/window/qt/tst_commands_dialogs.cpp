// The real boxes and dialogs of the window's commands, answered from inside their own
// event loops: the exit question, the file dialogs, the folder chooser, the help viewer
// and the About box.
#include "EnvironmentDialog.h"
#include "HelpViewer.h"
#include "QtDialogs.h"
#include "Unit2.h"
#include "tst_commands_modal.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

namespace {

// Creates an empty file at path, or truncates one that is already there, so tests can make names
// that the dialogs list and select.
void Touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The About box's controls, found by their names.
struct AboutControls {
    // Looks each control up by object name anywhere among the box's descendants. A missing name
    // leaves that pointer null and records a failure.
    explicit AboutControls(QWidget& box)
        : Panel1(box.findChild<QWidget*>("Panel1")),
          ProgramIcon(box.findChild<QLabel*>("ProgramIcon")),
          ProductName(box.findChild<QLabel*>("ProductName")),
          Version(box.findChild<QLabel*>("Version")),
          Copyright(box.findChild<QLabel*>("Copyright")),
          OKButton(box.findChild<QPushButton*>("OKButton")) {
        QVERIFY(Panel1 && ProgramIcon && ProductName && Version && Copyright && OKButton);
    }
    // The pointers are borrowed from the box, which owns its children, so an AboutControls must
    // not outlive the box it was built from.
    QWidget* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QPushButton* OKButton;
};

// Converts to UTF-8 bytes, the form in which FileChoice and the folder chooser take names, so
// names with kana or blanks round-trip exactly.
std::string Bytes(const QString& text) {
    return text.toStdString();
}

// Decodes UTF-8 names in order, so a comparison also checks the order in which the dialog returned
// its choices.
QStringList Names(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names)
        list << QString::fromStdString(name);
    return list;
}

// A solid red 32 by 32 image, so a single pixel read in the middle (16, 16) is enough to tell that
// the About box shows this icon.
QPixmap TestIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::red);
    return pixmap;
}

} // namespace

// Each slot drives one real dialog through QtDialogs or builds it directly, answers it from a
// handler registered beforehand, then checks both what the dialog showed and what the call
// returned.
class CommandDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void confirmExit_data();
    void confirmExit();

    void fileDialogSettings_data();
    void fileDialogSettings();
    void fileDialogOpensWithName();
    void fileDialogOpensInFolder_data();
    void fileDialogOpensInFolder();
    void fileDialogListsPrograms();
    void fileDialogStillOpensFolders();
    void fileDialogReturnsChosen_data();
    void fileDialogReturnsChosen();
    void fileDialogCancel();

    void folderChooserOpensOnField_data();
    void folderChooserOpensOnField();
    void folderChooserStatusFollowsSelection();
    void folderChooserConfirmsOnlyFolders();
    void folderChooserCancel();

    void helpViewerShowsInstalledFile();
    void helpViewerReportsMissingFile();

    void aboutBoxTexts();
    void aboutBoxKeys();
    void environmentDialog();

  private:
    // Created anew for each test; Path joins a name onto it, and Path("") names the folder itself
    // with no file.
    QTemporaryDir* folder_ = nullptr;
    // Parent of the dialogs under test and the source of the icon the About box is expected to
    // show.
    QWidget* owner_ = nullptr;
    QString Path(const QString& name) const { return folder_->filePath(name); }
};

// Runs before every test function and before each data row, so every row gets a fresh temporary
// folder and a fresh owner window. The icon must be set on the owner before any dialog is opened,
// because aboutBoxKeys reads it back from the About box.
void CommandDialogsTest::init() {
    folder_ = new QTemporaryDir;
    QVERIFY(folder_->isValid());
    owner_ = new QWidget;
    owner_->setWindowIcon(QIcon(TestIcon()));
    owner_->show();
}

// Deleting the owner also destroys what was parented to it, such as the help viewer and the About
// box made in aboutBoxKeys. Deleting the QTemporaryDir removes the folder and everything the test
// wrote into it, so no row sees another row's files.
void CommandDialogsTest::cleanup() {
    delete owner_;
    owner_ = nullptr;
    delete folder_;
    folder_ = nullptr;
}

// ---- the exit question ----

void CommandDialogsTest::confirmExit_data() {
    // The answer column picks one of the branches in the handler; any word not matched there, here
    // "close", ends the box through its close box.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("mayClose");
    QTest::newRow("Enter presses OK") << "enter" << true;
    QTest::newRow("OK clicked") << "ok" << true;
    QTest::newRow("Esc cancels") << "esc" << false;
    QTest::newRow("キャンセル clicked") << "cancel" << false;
    QTest::newRow("close box cancels") << "close" << false;
}

// Each row answers the box in one way and checks what ConfirmExit returns. For example, "esc"
// presses Escape, which triggers the escape button, and ConfirmExit then gives false.
void CommandDialogsTest::confirmExit() {
    QFETCH(QString, answer);
    QFETCH(bool, mayClose);
    // Set only inside the handler, so a ConfirmExit that returned without ever showing the box
    // cannot pass the rows that expect false.
    bool seen = false;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        seen = true;
        QCOMPARE(box->windowTitle(), QStringLiteral("確認"));
        QCOMPARE(box->text(), QStringLiteral("終了しますか？"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QList<QAbstractButton*> buttons = box->buttons();
        // Exactly two buttons: the default one answers yes, and the escape one answers no.
        QCOMPARE(buttons.size(), 2);
        QPushButton* ok = box->defaultButton();
        QVERIFY(ok != nullptr);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(box->escapeButton() != nullptr);
        QCOMPARE(box->escapeButton()->text(), QStringLiteral("キャンセル"));
        if (answer == "enter") {
            QTest::keyClick(box, Qt::Key_Return);
        } else if (answer == "esc") {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (answer == "ok") {
            ok->click();
        } else if (answer == "cancel") {
            box->escapeButton()->click();
        } else {
            box->close();
        }
    });
    // Built after the handler is registered, since ConfirmExit does not return until the box is
    // closed.
    QtDialogs dialogs(owner_);
    QCOMPARE(dialogs.ConfirmExit(), mayClose);
    QVERIFY(seen);
}

// ---- file dialogs ----

void CommandDialogsTest::fileDialogSettings_data() {
    // The columns feed a FileChoice, and expected* columns describe the dialog that should result.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("defaultExtension");
    QTest::addColumn<int>("kind"); // 0 open one existing, 1 several, 2 any name, 3 save
    QTest::addColumn<bool>("programs");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<QStringList>("expectedFilters");
    QTest::addColumn<QString>("expectedSuffix");
    QTest::addColumn<int>("expectedMode");

    // Programs are listed first whatever their extension, and no ".exe" is added.
    QTest::newRow("executable") << "実行ファイル選択"
                                << "*.exe|*.exe|*.com|*.com|*.bat|*.bat|*.*|*.*"
                                << "*.exe" << 2 << true << "実行ファイル選択"
                                << QStringList{"実行可能ファイル (*)", "*.exe (*.exe)",
                                               "*.com (*.com)", "*.bat (*.bat)", "*.* (*)"}
                                << "" << int(QFileDialog::AnyFile);
    // Without a default extension, the dialog gets an empty default suffix.
    QTest::newRow("output file") << "出力ファイル選択"
                                 << "*.*|*.*|*.txt|*.txt"
                                 << "" << 2 << false << "出力ファイル選択"
                                 << QStringList{"*.* (*)", "*.txt (*.txt)"} << ""
                                 << int(QFileDialog::AnyFile);
    QTest::newRow("input files") << "入力ファイル選択"
                                 << "*.*|*.*|*.txt|*.txt"
                                 << "" << 1 << false << "入力ファイル選択"
                                 << QStringList{"*.* (*)", "*.txt (*.txt)"} << ""
                                 << int(QFileDialog::ExistingFiles);
    // An empty title falls back to the default open title, and the default extension "*.ini"
    // becomes the suffix "ini" with its "*." removed.
    QTest::newRow("load") << ""
                          << "*.ini|*.ini"
                          << "*.ini" << 2 << false << "開く" << QStringList{"*.ini (*.ini)"}
                          << "ini" << int(QFileDialog::AnyFile);
    // The save kind uses the save title and AcceptSave, and it is the only kind that turns off the
    // overwrite question.
    QTest::newRow("save") << ""
                          << "*.ini|*.ini"
                          << "*.ini" << 3 << false << "名前を付けて保存"
                          << QStringList{"*.ini (*.ini)"} << "ini" << int(QFileDialog::AnyFile);
    // Patterns joined by ";" in one pair become one Qt filter whose patterns are separated by
    // blanks, under the pair's label.
    QTest::newRow("several patterns in one pair")
        << "t"
        << "Text|*.txt;*.log"
        << "" << 0 << false << "t" << QStringList{"Text (*.txt *.log)"} << ""
        << int(QFileDialog::ExistingFile);
}

// Checks how the FileChoice fields become dialog settings. Each "label|pattern" pair becomes
// "label (pattern)", with "*.*" shown as "*". The handler only looks and never accepts, so
// RunFileDialog must return false and leave chosen as it was.
void CommandDialogsTest::fileDialogSettings() {
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, defaultExtension);
    QFETCH(int, kind);
    QFETCH(bool, programs);
    QFETCH(QString, expectedTitle);
    QFETCH(QStringList, expectedFilters);
    QFETCH(QString, expectedSuffix);
    QFETCH(int, expectedMode);

    FileChoice choice;
    choice.Title = Bytes(title);
    choice.Filter = Bytes(filter);
    choice.DefaultSuffix = Bytes(defaultExtension);
    // The kind column maps onto three flags: 0 sets none (ExistingFile), 1 sets Multiple and
    // AcceptMissing (ExistingFiles), 2 sets only AcceptMissing (AnyFile), and 3 sets Save (AnyFile
    // with AcceptSave).
    choice.Multiple = kind == 1;
    choice.AcceptMissing = kind == 1 || kind == 2;
    choice.Save = kind == 3;
    choice.Programs = programs;

    bool seen = false;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        seen = true;
        QCOMPARE(dialog->windowTitle(), expectedTitle);
        QCOMPARE(dialog->nameFilters(), expectedFilters);
        // The first filter is the one selected when the dialog opens, including the programs entry
        // when that is added first.
        QCOMPARE(dialog->selectedNameFilter(), expectedFilters.first());
        QCOMPARE(dialog->defaultSuffix(), expectedSuffix);
        QCOMPARE(int(dialog->fileMode()), expectedMode);
        QCOMPARE(dialog->acceptMode(),
                 kind == 3 ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        QCOMPARE(dialog->testOption(QFileDialog::DontConfirmOverwrite), kind == 3);
    });
    QtDialogs dialogs(owner_);
    // A sentinel value, so the last check can tell that a dialog which was not accepted never
    // wrote to the output.
    std::vector<std::string> chosen{"unchanged"};
    QVERIFY(!dialogs.RunFileDialog(choice, chosen));
    QVERIFY(seen);
    QCOMPARE(Names(chosen), QStringList{"unchanged"});
}

// A FileName naming an existing file, with a blank in it, opens the dialog in that file's folder
// with the file already selected. Accepting without typing returns that one full path.
void CommandDialogsTest::fileDialogOpensWithName() {
    QString name = Path("my job.ini");
    Touch(name);
    FileChoice choice;
    choice.Filter = "*.ini|*.ini";
    choice.FileName = Bytes(name);
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        QCOMPARE(dialog->directory().absolutePath(), folder_->path());
        QCOMPARE(dialog->selectedFiles(), QStringList{name});
        // Calling accept by name goes through the same check an OK press would, so a name the
        // dialog refuses keeps it open.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QtDialogs dialogs(owner_);
    std::vector<std::string> chosen;
    QVERIFY(dialogs.RunFileDialog(choice, chosen));
    QCOMPARE(Names(chosen), QStringList{name});
}

// Folder is always the subfolder. The last name is shown in the name box only when it lies inside
// that folder.
void CommandDialogsTest::fileDialogOpensInFolder_data() {
    QTest::addColumn<QString>("lastName"); // "{tmp}" stands for the temporary folder
    QTest::addColumn<QString>("expectedName");
    QTest::newRow("last name lies there: shown") << "{tmp}/sub/a.txt"
                                                 << "{tmp}/sub/a.txt";
    QTest::newRow("last name elsewhere: not shown") << "{tmp}/b.txt"
                                                    << "";
    QTest::newRow("no last name") << ""
                                  << "";
}

// The dialog opens on Folder whatever FileName says. For example, "{tmp}/b.txt" lies in the parent
// folder, not in "sub", so the name box stays empty. QFileInfo("").fileName() gives the empty text
// that rows two and three expect.
void CommandDialogsTest::fileDialogOpensInFolder() {
    QFETCH(QString, lastName);
    QFETCH(QString, expectedName);
    // This mkdir succeeds on every row only because init hands each row a new folder.
    QVERIFY(QDir(folder_->path()).mkdir("sub"));
    lastName.replace("{tmp}", folder_->path());
    expectedName.replace("{tmp}", folder_->path());
    FileChoice choice;
    choice.Filter = "*.*|*.*";
    choice.AcceptMissing = true;
    choice.Folder = Bytes(Path("sub"));
    choice.FileName = Bytes(lastName);
    bool seen = false;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        seen = true;
        QCOMPARE(dialog->directory().absolutePath(), Path("sub"));
        // Relies on the dialog being Qt's widget-based one, whose name field carries this object
        // name. A null here means that field cannot be reached.
        auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nameBox != nullptr);
        QCOMPARE(nameBox->text(), QFileInfo(expectedName).fileName());
    });
    QtDialogs dialogs(owner_);
    std::vector<std::string> chosen;
    QVERIFY(!dialogs.RunFileDialog(choice, chosen));
    QVERIFY(seen);
}

void CommandDialogsTest::fileDialogListsPrograms() {
    // Under the first filter only files with the execute permission (and folders) are
    // listed; the described "*.*" filter lists them all.
    Touch(Path("tool"));
    // "tool" gets the owner's execute permission and "notes.txt" does not; "bin" is a folder,
    // which is listed under both filters.
    QVERIFY(QFile::setPermissions(Path("tool"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    Touch(Path("notes.txt"));
    QVERIFY(QDir(folder_->path()).mkdir("bin"));
    FileChoice choice;
    choice.Filter = "*.exe|*.exe|*.*|*.*";
    choice.DefaultSuffix = "*.exe";
    choice.AcceptMissing = true;
    choice.Programs = true;
    choice.Folder = Bytes(folder_->path());
    QStringList underPrograms;
    QStringList underAll;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        auto* list = dialog->findChild<QListView*>("listView");
        QVERIFY(list != nullptr);
        // Reads the rows under the list's root, the folder on show, and sorts them, because the
        // model does not fix their order.
        auto listed = [list] {
            QStringList names;
            QAbstractItemModel* model = list->model();
            for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
                names << model->index(row, 0, list->rootIndex()).data().toString();
            names.sort();
            return names;
        };
        // QTRY_COMPARE polls while events run, because the file system model fills in its rows in
        // the background.
        QTRY_COMPARE(listed(), (QStringList{"bin", "tool"}));
        underPrograms = listed();
        dialog->selectNameFilter("*.* (*)");
        // The signal is emitted by hand so that code which listens for a user's filter choice
        // reacts as it would to a real one.
        emit dialog->filterSelected("*.* (*)");
        QTRY_COMPARE(listed(), (QStringList{"bin", "notes.txt", "tool"}));
        underAll = listed();
    });
    QtDialogs dialogs(owner_);
    std::vector<std::string> chosen;
    QVERIFY(!dialogs.RunFileDialog(choice, chosen));
    // The lists are copied out of the handler, so these checks run after the dialog has closed and
    // the run has returned.
    QCOMPARE(underPrograms, (QStringList{"bin", "tool"}));
    QCOMPARE(underAll, (QStringList{"bin", "notes.txt", "tool"}));
}

// Expected names are relative to the temporary folder. Typed text uses the dialog's own syntax,
// quoting each name when there are several.
void CommandDialogsTest::fileDialogReturnsChosen_data() {
    QTest::addColumn<int>("kind"); // as in fileDialogSettings
    QTest::addColumn<bool>("programs");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one existing file, blank and kana in name")
        << 0 << false << QStringList{"my ツール"} << "my ツール" << QStringList{"my ツール"};
    QTest::newRow("two files at once")
        << 1 << false << QStringList{"a b.txt", "c.txt"} << "\"a b.txt\" \"c.txt\""
        << QStringList{"a b.txt", "c.txt"};
    QTest::newRow("several names, one not there yet")
        << 1 << false << QStringList{"a b.txt"} << "\"a b.txt\" \"new.txt\""
        << QStringList{"a b.txt", "new.txt"};
    QTest::newRow("one name that does not exist, several allowed")
        << 1 << false << QStringList{} << "new.txt" << QStringList{"new.txt"};
    QTest::newRow("output file that does not exist")
        << 2 << false << QStringList{} << "out.txt" << QStringList{"out.txt"};
    QTest::newRow("program typed without extension gets none")
        << 2 << true << QStringList{} << "run" << QStringList{"run"};
    // The default suffix "ini" is appended to a typed name without an extension, so "new job"
    // comes back as "new job.ini".
    QTest::newRow("load takes a name that does not exist")
        << 2 << false << QStringList{} << "new job" << QStringList{"new job.ini"};
    QTest::newRow("save over an existing file asks nothing")
        << 3 << false << QStringList{"old.ini"} << "old.ini" << QStringList{"old.ini"};
}

// Types a name as a user would, accepts it, and checks both that no question box appeared and
// which full paths RunFileDialog returns.
void CommandDialogsTest::fileDialogReturnsChosen() {
    QFETCH(int, kind);
    QFETCH(bool, programs);
    QFETCH(QStringList, existing);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    for (const QString& name : existing) {
        Touch(Path(name));
    }
    // Kinds 2 and 3 use the settings-file filter and suffix, except for programs and for the
    // output-file row, which is singled out by its typed name. For example, the save row (kind 3,
    // "old.ini") gets "*.ini|*.ini".
    const bool settingsFile = kind >= 2 && !programs && typed != "out.txt";
    FileChoice choice;
    choice.Filter = programs ? "*.exe|*.exe|*.*|*.*" : settingsFile ? "*.ini|*.ini" : "*.*|*.*";
    choice.DefaultSuffix = programs ? "*.exe" : settingsFile ? "*.ini" : "";
    choice.Multiple = kind == 1;
    choice.AcceptMissing = kind == 1 || kind == 2;
    choice.Save = kind == 3;
    choice.Programs = programs;
    // Opens on the temporary folder with no file named, so the name box starts empty until the
    // handler types into it.
    choice.FileName = Bytes(Path(""));

    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(folder_->path());
        auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nameBox != nullptr);
        // Typed as the user types: into the focused name box, which the dialog's own
        // selection then leaves alone.
        dialog->activateWindow();
        nameBox->setFocus();
        QTRY_VERIFY(nameBox->hasFocus());
        nameBox->setText(typed);
        // The inner handler keeps its own copy of the shared pointer, so the flag stays valid for
        // as long as that handler can run, even after this lambda returns.
        auto asked = std::make_shared<bool>(false); // an overwrite question, if any
        WhenModal<QMessageBox>([asked](QMessageBox*) { *asked = true; }, 50);
        QMetaObject::invokeMethod(dialog, "accept");
        QVERIFY(!*asked);
        // An accepted dialog either hides itself or reports Accepted; if it is still showing with
        // another result, it refused the name or is waiting on a question.
        QVERIFY2(!dialog->isVisible() || dialog->result() == QDialog::Accepted,
                 "the dialog refused the name or asked a question");
    });
    QtDialogs dialogs(owner_);
    std::vector<std::string> chosen;
    QVERIFY(dialogs.RunFileDialog(choice, chosen));
    // Each expected name is joined onto the folder in order, because RunFileDialog returns full
    // paths in the order they were typed.
    QStringList full;
    for (const QString& name : expected) {
        full << Path(name);
    }
    QCOMPARE(Names(chosen), full);
}

void CommandDialogsTest::fileDialogStillOpensFolders() {
    // A typed folder name is opened, not chosen, also where missing names are taken.
    QVERIFY(QDir(folder_->path()).mkdir("sub"));
    FileChoice choice;
    choice.Filter = "*.*|*.*";
    choice.Multiple = true;
    choice.AcceptMissing = true;
    choice.Folder = Bytes(folder_->path());
    bool opened = false;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nameBox != nullptr);
        nameBox->setText("sub");
        QMetaObject::invokeMethod(dialog, "accept");
        // Still visible means the typed folder name was opened rather than taken as a choice. The
        // directory is then read while the dialog is still up.
        QVERIFY(dialog->isVisible());
        opened = dialog->directory().absolutePath() == Path("sub");
    });
    QtDialogs dialogs(owner_);
    std::vector<std::string> chosen;
    // No file was ever accepted, so the run ends without a choice.
    QVERIFY(!dialogs.RunFileDialog(choice, chosen));
    QVERIFY(opened);
}

void CommandDialogsTest::fileDialogCancel() {
    // Rejecting the dialog is a cancel: the call returns false and leaves the vector as it was,
    // even for a default FileChoice.
    WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    QtDialogs dialogs(owner_);
    std::vector<std::string> chosen{"kept"};
    QVERIFY(!dialogs.RunFileDialog(FileChoice{}, chosen));
    QCOMPARE(Names(chosen), QStringList{"kept"});
}

// ---- the folder chooser ----

void CommandDialogsTest::folderChooserOpensOnField_data() {
    // The field is used only when it names an existing folder. An empty field, a missing path or a
    // file all fall back to the home folder; for example, "{tmp}/file.txt" exists but is a file,
    // so home is expected.
    QTest::addColumn<QString>("field"); // "{tmp}" stands for the temporary folder
    QTest::addColumn<QString>("expectedFolder");
    QTest::newRow("a folder with blanks and kana") << "{tmp}/my データ"
                                                   << "{tmp}/my データ";
    QTest::newRow("empty text") << "" << QDir::homePath();
    QTest::newRow("names no folder") << "{tmp}/missing" << QDir::homePath();
    QTest::newRow("names a file") << "{tmp}/file.txt" << QDir::homePath();
}

// The status label must show the same folder the dialog opened on. After a reject, the string
// passed in must be unchanged byte for byte.
void CommandDialogsTest::folderChooserOpensOnField() {
    QFETCH(QString, field);
    QFETCH(QString, expectedFolder);
    // A folder name with a blank and kana checks that the UTF-8 bytes of the field and the
    // dialog's path agree.
    QVERIFY(QDir(folder_->path()).mkdir("my データ"));
    Touch(Path("file.txt"));
    field.replace("{tmp}", folder_->path());
    expectedFolder.replace("{tmp}", folder_->path());

    bool seen = false;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        seen = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("フォルダを選択してください。"));
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        QCOMPARE(dialog->directory().absolutePath(), expectedFolder);
        auto* status = dialog->findChild<QLabel*>("StatusLine");
        QVERIFY(status != nullptr);
        QCOMPARE(status->text(), expectedFolder);
        dialog->reject();
    });
    QtDialogs dialogs(owner_);
    std::string folder = Bytes(field);
    QVERIFY(!dialogs.BrowseForFolder(folder));
    QVERIFY(seen);
    QCOMPARE(folder, Bytes(field));
}

void CommandDialogsTest::folderChooserStatusFollowsSelection() {
    QVERIFY(QDir(folder_->path()).mkpath("a b/c"));
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        auto* status = dialog->findChild<QLabel*>("StatusLine");
        QVERIFY(status != nullptr);
        // Emitted by hand in place of the user moving the selection; the status label takes the
        // path it is given.
        emit dialog->currentChanged(Path("a b/c"));
        QCOMPARE(status->text(), Path("a b/c"));
        emit dialog->currentChanged(QString()); // selection cleared: the folder on show
        QCOMPARE(status->text(), Path("a b"));
        dialog->reject();
    });
    QtDialogs dialogs(owner_);
    std::string folder = Bytes(Path("a b"));
    QVERIFY(!dialogs.BrowseForFolder(folder));
}

void CommandDialogsTest::folderChooserConfirmsOnlyFolders() {
    QVERIFY(QDir(folder_->path()).mkpath("my データ/sub"));
    Touch(Path("my データ/file.txt"));
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        // The listing is read in the background; typing before it is complete selects
        // whatever it holds by then, as it would for a user typing that fast.
        auto* listing = dialog->findChild<QFileSystemModel*>();
        QVERIFY(listing != nullptr);
        // Waits until the background listing of the folder reaches the count the test expects
        // before typing into the name box.
        QTRY_COMPARE(listing->rowCount(listing->index(Path("my データ"))), 1);
        auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nameBox != nullptr);
        nameBox->setText(Path("my データ/file.txt"));
        QMetaObject::invokeMethod(dialog, "accept");
        // Accepting a file name must leave the chooser open, so only the folder typed next can end
        // it.
        QVERIFY2(dialog->isVisible(), "a file was taken for a folder");
        nameBox->setText(Path("my データ/sub"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QtDialogs dialogs(owner_);
    std::string folder = Bytes(Path("my データ"));
    // A folder accepted returns true and overwrites the passed string with that folder's path.
    QVERIFY(dialogs.BrowseForFolder(folder));
    QCOMPARE(folder, Bytes(Path("my データ/sub"))); // UTF-8, as the logic's names are
}

void CommandDialogsTest::folderChooserCancel() {
    WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->close(); });
    QtDialogs dialogs(owner_);
    std::string folder = Bytes(folder_->path());
    // Closing through the close box counts as a cancel and leaves the string unchanged.
    QVERIFY(!dialogs.BrowseForFolder(folder));
    QCOMPARE(folder, Bytes(folder_->path()));
}

// ---- help ----

void CommandDialogsTest::helpViewerShowsInstalledFile() {
    // The build places the help beside the program as <program>.hlp.
    QString helpFile = QStringLiteral(VELBRASK_HELP_FILE);
    // The message shows the path it looked for when the installed help file is missing.
    QVERIFY2(QFile::exists(helpFile), qPrintable(helpFile));
    QtDialogs dialogs(owner_);
    // The viewer is created as a child of the owner, which is why findChild on the owner finds it
    // and why cleanup destroys it.
    dialogs.ShowHelp(Bytes(helpFile));
    auto* viewer = owner_->findChild<HelpViewer*>();
    QVERIFY(viewer != nullptr);
    QVERIFY(viewer->isVisible());
    QString text = viewer->Browser()->toPlainText();
    // Each section heading must occur in the plain text, so a help file that is truncated or of
    // the wrong kind fails, naming the heading it lacked.
    for (const char* heading :
         {"目次", "画面の各欄", "出力方法", "入力区切", "フルパス", "設定ファイル", "起動時の引数",
          "キーボード操作", "VELBRASK_EDITOR"}) {
        QVERIFY2(text.contains(QString::fromUtf8(heading)), heading);
    }
    QCOMPARE(viewer->Browser()->verticalScrollBar()->value(), 0); // at the contents

    // The contents' links lead to their sections within the same text.
    viewer->resize(640, 480);
    // A URL made only of a fragment scrolls to that anchor within the loaded text. The unchanged
    // text that follows shows that no other document was loaded.
    viewer->Browser()->setSource(QUrl(QStringLiteral("#keyboard")));
    QVERIFY(viewer->Browser()->verticalScrollBar()->value() > 0);
    QCOMPARE(viewer->Browser()->toPlainText(), text);

    // A second request uses the same viewer.
    viewer->Browser()->verticalScrollBar()->setValue(
        viewer->Browser()->verticalScrollBar()->maximum());
    dialogs.ShowHelp(Bytes(helpFile));
    QCOMPARE(owner_->findChildren<HelpViewer*>().size(), 1);
    QCOMPARE(viewer->Browser()->verticalScrollBar()->value(), 0);
}

// The path lies in a folder that was just created and holds nothing, so opening it fails. The
// viewer is shown anyway, with a message that includes the path.
void CommandDialogsTest::helpViewerReportsMissingFile() {
    QString helpFile = Path("velbrask.hlp");
    QtDialogs dialogs(owner_);
    dialogs.ShowHelp(Bytes(helpFile));
    auto* viewer = owner_->findChild<HelpViewer*>();
    QVERIFY(viewer != nullptr);
    QVERIFY(viewer->isVisible());
    QString text = viewer->Browser()->toPlainText();
    QVERIFY(text.contains(QStringLiteral("ヘルプファイルを開けません")));
    QVERIFY(text.contains(helpFile));
}

// ---- the About box ----

void CommandDialogsTest::aboutBoxTexts() {
    // Built directly, without QtDialogs or a parent. Equal minimum and maximum sizes mean the box
    // has a fixed size; the geometries are in pixels relative to each control's parent.
    TAboutBox box;
    AboutControls ui(box);
    QCOMPARE(box.windowTitle(), QStringLiteral("バージョン情報"));
    QCOMPARE(box.size(), QSize(249, 151));
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QCOMPARE(ui.ProductName->text(), QStringLiteral("プロダクト名        Velbrask"));
    QCOMPARE(ui.Version->text(), QStringLiteral("バージョン番号    1.2"));
    QVERIFY(ui.Copyright->text().startsWith(QStringLiteral("Copyright")));
    QCOMPARE(ui.ProgramIcon->geometry(), QRect(8, 8, 41, 41));
    QVERIFY(ui.ProgramIcon->hasScaledContents());
    QCOMPARE(ui.Panel1->geometry(), QRect(8, 8, 233, 97));
    QCOMPARE(ui.OKButton->geometry(), QRect(79, 116, 75, 25));
    QCOMPARE(ui.OKButton->text(), QStringLiteral("OK"));
    QVERIFY(ui.OKButton->isDefault());
    QCOMPARE(box.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(box.font().pixelSize(), 12);
    // Each text label must end inside the panel's width, so no text runs past the panel's edge.
    for (QLabel* label : {ui.ProductName, ui.Version, ui.Copyright}) {
        QVERIFY2(label->geometry().right() < ui.Panel1->width(), qPrintable(label->text()));
    }
}

void CommandDialogsTest::aboutBoxKeys() {
    // Esc leaves the box open, Enter closes it; the box shows the owner's icon.
    bool stayedOpen = false;
    WhenModal<TAboutBox>([&](TAboutBox* box) {
        // The center pixel of the red test icon, which shows that the box took the owner's window
        // icon.
        QVERIFY(AboutControls(*box).ProgramIcon->pixmap().toImage().pixelColor(16, 16) == Qt::red);
        QTest::keyClick(box, Qt::Key_Escape);
        stayedOpen = box->isVisible();
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isVisible());
        QCOMPARE(box->result(), int(QDialog::Accepted));
    });
    QtDialogs dialogs(owner_);
    dialogs.ShowAbout();
    QVERIFY(stayedOpen);

    // The box made at start-up is the one shown, again and again.
    AboutBox = new TAboutBox(owner_);
    QPointer<TAboutBox> shown;
    WhenModal<TAboutBox>([&](TAboutBox* box) {
        shown = box;
        AboutControls(*box).OKButton->click();
    });
    dialogs.ShowAbout();
    QCOMPARE(shown.data(), AboutBox.data());
    // Closing through the close box must not destroy the global box, so it is still there for the
    // next ShowAbout.
    WhenModal<TAboutBox>([&](TAboutBox* box) { box->close(); });
    dialogs.ShowAbout();
    QVERIFY(AboutBox != nullptr);
}

void CommandDialogsTest::environmentDialog() {
    // It shows the job's texts; what is typed comes back on OK, nothing on キャンセル.
    const JobEnvironmentChoice shown{"A=1\nPATH=${PATH}:/opt", "LANG;TZ", "2.5", true};
    JobEnvironmentChoice seen;
    WhenModal<EnvironmentDialog>([&](EnvironmentDialog* dialog) {
        // Read when the dialog is shown, before any edits, to prove that it loaded the texts it
        // was given.
        seen = dialog->Choice();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("実行環境"));
        // Text with "=", ";" and non-ASCII characters must come back verbatim, without being split
        // or changed.
        dialog->Variables->setPlainText(QStringLiteral("名前=値=1;2\nB="));
        dialog->Unset->setText(QStringLiteral("X"));
        dialog->TimeLimit->clear();
        // Typed key by key, so any input check on the field sees the text as a user would enter
        // it.
        QTest::keyClicks(dialog->TimeLimit, QStringLiteral("0.5"));
        dialog->Color->click();
        QPushButton* ok = nullptr;
        // The OK button is found by its text among all push buttons, because it has no object name
        // to look it up by.
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK"))
                ok = button;
        QVERIFY(ok != nullptr);
        ok->click();
    });
    QtDialogs dialogs(owner_);
    JobEnvironmentChoice choice = shown;
    QVERIFY(dialogs.EditJobEnvironment(choice));
    QCOMPARE(seen.Variables, shown.Variables);
    QCOMPARE(seen.Unset, shown.Unset);
    QCOMPARE(seen.TimeLimit, shown.TimeLimit);
    QCOMPARE(seen.Color, shown.Color);
    QCOMPARE(choice.Variables, std::string("名前=値=1;2\nB="));
    QCOMPARE(choice.Unset, std::string("X"));
    QCOMPARE(choice.TimeLimit, std::string("0.5"));
    QCOMPARE(choice.Color, false);

    WhenModal<EnvironmentDialog>([](EnvironmentDialog* dialog) {
        dialog->Unset->setText(QStringLiteral("changed"));
        // Escape rejects the dialog, so the edit made to Unset must not reach the caller's choice.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    JobEnvironmentChoice kept = shown;
    QVERIFY(!dialogs.EditJobEnvironment(kept));
    QCOMPARE(kept.Unset, shown.Unset);
}

// QTEST_MAIN makes the application object and runs every private slot as a test. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CommandDialogsTest)
#include "tst_commands_dialogs.moc"
