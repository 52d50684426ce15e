// The window's commands run through the real window, with dialogs that answer as each
// test scripts them: load and save, the exit question, the preview box, help and About,
// the four file choosers, the folder chooser, the parameter-file editor, and closing the
// window while a job runs.
#include "CommandLine.h"
#include "ConsoleRedirect.h"
#include "FieldText.h"
#include "Form1Widgets.h"
#include "Startup.h"
#include "Unit1.h"
#include "WindowLogicDialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// Answers the window's boxes and dialogs as scripted, and records what was asked. Texts
// and names are recorded and answered as field text, which keeps every byte.
class AnsweringDialogs : public WindowLogicDialogs {
  public:
    void ShowMessage(const std::string& text) override { Messages << FieldTextFromBytes(text); }
    void ShowError(const std::string& text) override { Errors << FieldTextFromBytes(text); }
    // Every yes/no question other than the exit question is answered no.
    bool Confirm(const std::string&) override { return false; }
    bool ConfirmExit() override {
        ++ExitQuestions;
        return ExitAnswer;
    }
    // Every request is recorded before it is answered, so a cancelled dialog still counts in
    // FileRequests.
    bool RunFileDialog(const FileChoice& choice, std::vector<std::string>& chosen) override {
        FileRequests.push_back(choice);
        // An empty queue cancels the dialog, so a test that queues nothing sees each chooser
        // cancelled.
        if (FileAnswers.empty())
            return false;
        std::optional<QStringList> answer = FileAnswers.front();
        FileAnswers.pop_front();
        if (!answer)
            return false;
        chosen.clear();
        // Each chosen name is turned back into bytes as the window's own dialog would hand it
        // over.
        for (const QString& name : *answer)
            chosen.push_back(FieldTextToBytes(name));
        return true;
    }
    bool BrowseForFolder(std::string& folder) override {
        // The folder the chooser would open in is recorded, even when it is empty.
        FolderRequests << FieldTextFromBytes(folder);
        if (!FolderAnswer)
            return false;
        folder = FieldTextToBytes(*FolderAnswer);
        return true;
    }
    void ShowHelp(const std::string& helpFile) override {
        HelpFiles << FieldTextFromBytes(helpFile);
    }
    void ShowAbout() override { ++AboutShown; }
    // The job-environment dialog is always cancelled.
    bool EditJobEnvironment(JobEnvironmentChoice&) override { return false; }

    QStringList Messages;
    QStringList Errors;
    int ExitQuestions = 0;
    bool ExitAnswer = true;
    std::vector<FileChoice> FileRequests;
    // Each file dialog takes the front entry and removes it, so answers are used in the order the
    // dialogs open.
    std::deque<std::optional<QStringList>> FileAnswers; // nothing: the dialog is cancelled
    QStringList FolderRequests;
    std::optional<QString> FolderAnswer; // nothing: the chooser is cancelled
    QStringList HelpFiles;
    int AboutShown = 0;
};

// A recorded file choice's text, to compare as the window's fields show it.
QString Text(const std::string& bytes) {
    return FieldTextFromBytes(bytes);
}

// The twelve values of a job as the window shows them.
struct WindowValues {
    // The six field texts in the order Edit1 to Edit6, then the two radio choices and the four
    // check boxes.
    QString Texts[6];
    int OutMode = 0;
    int InMode = 0;
    bool Flags[4] = {};
    // Every one of the twelve values must match; the tests use it both to find a change and to
    // find none.
    bool operator==(const WindowValues& other) const {
        for (int i = 0; i < 6; ++i) {
            if (Texts[i] != other.Texts[i])
                return false;
        }
        for (int i = 0; i < 4; ++i) {
            if (Flags[i] != other.Flags[i])
                return false;
        }
        return OutMode == other.OutMode && InMode == other.InMode;
    }
};

QString ProgramFileWith(const char* extension) {
    // Gives the program's own path with its extension replaced, which the save/load dialogs and
    // help are expected to propose.
    return QString::fromStdString(ChangeFileExtension(ProgramFilePath(), extension));
}

QString ReadFile(const QString& path) {
    QFile file(path);
    // A missing file reads as "<missing>", so a check for empty or for expected content fails
    // instead of passing.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}

} // namespace

// std::optional<QString> is used as a data column in folderChooser, which needs it registered as a
// metatype.
Q_DECLARE_METATYPE(std::optional<QString>)

class WindowCommandsTest : public QObject {
    Q_OBJECT

  private:
    // Owned by the test and passed to each window; it is deleted only after the window that uses
    // it.
    AnsweringDialogs* dialogs_ = nullptr;
    std::unique_ptr<TForm1> window_;
    std::unique_ptr<QTemporaryDir> folder_;
    // The current folder at the start of each test, restored in cleanup because several tests
    // change it.
    QString startFolder_;

    Form1Widgets& ui() { return window_->Controls(); }
    QString Path(const QString& name) const { return folder_->filePath(name); }
    // Built as bytes, not through QString, so that names which are not UTF-8 can be joined to the
    // folder unchanged.
    std::string BytePath(const std::string& name) const {
        return folder_->path().toStdString() + "/" + name;
    }
    QLineEdit* Field(int number) {
        QLineEdit* fields[] = {ui().Edit1, ui().Edit2, ui().Edit3,
                               ui().Edit4, ui().Edit5, ui().Edit6};
        // Numbers run from 1 to 6 as in Edit1 to Edit6; any other number reads outside the array.
        return fields[number - 1];
    }
    WindowValues Values() {
        WindowValues values;
        for (int i = 0; i < 6; ++i)
            values.Texts[i] = Field(i + 1)->text();
        values.OutMode = window_->OutMode();
        values.InMode = window_->InMode();
        // There is no CheckBox2 here, so Flags[1] is CheckBox3 and Flags[2] is CheckBox4.
        QCheckBox* boxes[] = {ui().CheckBox1, ui().CheckBox3, ui().CheckBox4, ui().CheckBox5};
        for (int i = 0; i < 4; ++i)
            values.Flags[i] = boxes[i]->isChecked();
        return values;
    }
    void SetValues(const WindowValues& values) {
        for (int i = 0; i < 6; ++i)
            Field(i + 1)->setText(values.Texts[i]);
        window_->SetOutMode(values.OutMode);
        window_->SetInMode(values.InMode);
        QCheckBox* boxes[] = {ui().CheckBox1, ui().CheckBox3, ui().CheckBox4, ui().CheckBox5};
        for (int i = 0; i < 4; ++i)
            boxes[i]->setChecked(values.Flags[i]);
    }
    void MakeWindow() {
        // The old window is destroyed before its dialogs object is deleted, so the window never
        // holds a deleted pointer.
        window_.reset();
        delete dialogs_;
        dialogs_ = new AnsweringDialogs;
        window_ = std::make_unique<TForm1>(std::vector<std::string>{"velbrask"}, dialogs_);
    }
    void Touch(const QString& name) {
        // Parent folders are made first; the empty file is closed when the QFile goes out of
        // scope.
        QVERIFY(QDir(folder_->path()).mkpath(QFileInfo(Path(name)).path()));
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

  private slots:
    void init();
    void cleanup();

    void saveThenLoadRestoresEverything();
    void loadProposesProgramIniEveryTime();
    void loadOrSaveCancelledChangesNothing_data();
    void loadOrSaveCancelledChangesNothing();
    void loadMissingFileSaysSoAndChangesNothing();
    void saveFailureShowsErrorAndKeepsCaption();
    void saveRefusesAValueThatWouldBeCut();
    void bytesThatAreNotUtf8AreKept();
    void fieldTextKeepsEveryByte();

    void folderThatCannotBeEntered_data();
    void folderThatCannotBeEntered();

    void exitQuestion_data();
    void exitQuestion();

    void previewBoxLeavesStatus();
    void helpAndAbout();

    void singleChoosers_data();
    void singleChoosers();
    void choosersOpenWithLastName();
    void choosersOpenBesideFieldName();
    void choosersCancelled();
    void inputChooser_data();
    void inputChooser();

    void folderChooser_data();
    void folderChooser();

    void editorGetsFileAndFolder_data();
    void editorGetsFileAndFolder();
    void editorThatCannotStart_data();
    void editorThatCannotStart();

    void closingDuringJobStopsItThenCloses();
};

// Each test gets a fresh temporary folder and a fresh window with fresh dialog answers.
void WindowCommandsTest::init() {
    startFolder_ = QDir::currentPath();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    MakeWindow();
}

void WindowCommandsTest::cleanup() {
    window_.reset();
    delete dialogs_;
    dialogs_ = nullptr;
    // The current folder is restored before the temporary folder is removed, since tests may have
    // entered it.
    QDir::setCurrent(startFolder_);
    folder_.reset();
}

// ---- settings files ----

void WindowCommandsTest::saveThenLoadRestoresEverything() {
    // An existing file with a section of its own, which Save keeps.
    const QString file = Path("my job.ini");
    {
        QFile existing(file);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("[Other]\nKey=kept\n");
    }
    WindowValues values;
    const char* texts[] = {"\"/opt/my tools/run\"", "-v  --name=値", "params.txt",
                           "\"a b.txt\"+c.txt",     "out.txt",       "/tmp/ワーク"};
    for (int i = 0; i < 6; ++i)
        values.Texts[i] = QString::fromUtf8(texts[i]);
    values.OutMode = 1;
    values.InMode = 1;
    values.Flags[0] = true;
    values.Flags[2] = true;
    // Flags[0] and Flags[2] set CheckBox1 and CheckBox4; the others stay unchecked, so both states
    // of the boxes are saved.
    SetValues(values);

    dialogs_->FileAnswers.push_back(QStringList{file});
    ui().Button8->click();
    QVERIFY(dialogs_->Errors.isEmpty());
    QCOMPARE(dialogs_->FileRequests.size(), std::size_t(1));
    const FileChoice& save = dialogs_->FileRequests.front();
    QVERIFY(save.Save);
    // Filters are pairs of description and pattern joined by '|'; here there is one pair.
    QCOMPARE(Text(save.Filter), QStringLiteral("*.ini|*.ini"));
    QCOMPARE(Text(save.DefaultSuffix), QStringLiteral("*.ini"));
    QCOMPARE(Text(save.FileName), ProgramFileWith(".ini"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Velbrask - ") + file);
    QVERIFY(ReadFile(file).contains(QStringLiteral("[Other]\nKey=kept")));

    MakeWindow();
    // A new window starts with different values, so the load below is what brings them back.
    QVERIFY(!(Values() == values));
    dialogs_->FileAnswers.push_back(QStringList{file});
    ui().Button2->click();
    QVERIFY(dialogs_->Errors.isEmpty());
    // MakeWindow replaced the dialogs object, so the front request here is the load, not the
    // earlier save.
    const FileChoice& load = dialogs_->FileRequests.front();
    QVERIFY(!load.Save);
    QVERIFY(load.AcceptMissing);
    QCOMPARE(Text(load.Filter), QStringLiteral("*.ini|*.ini"));
    QCOMPARE(Text(load.DefaultSuffix), QStringLiteral("*.ini"));
    QVERIFY(Values() == values);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Velbrask - ") + file);
    // After a load the status bar shows the preview of the job that was loaded.
    QCOMPARE(window_->StatusText(),
             QString::fromStdString(ComposePreviewLine(window_->CurrentJob())));
}

void WindowCommandsTest::loadProposesProgramIniEveryTime() {
    const QString first = Path("first.ini");
    QFile file(first);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    dialogs_->FileAnswers.push_back(QStringList{first});
    // The second load is cancelled; the title keeps the first file, and the dialog still proposes
    // the program's ini, not the file last loaded.
    dialogs_->FileAnswers.push_back(std::nullopt);
    ui().Button2->click();
    ui().Button2->click();
    QCOMPARE(dialogs_->FileRequests.size(), std::size_t(2));
    QCOMPARE(Text(dialogs_->FileRequests[0].FileName), ProgramFileWith(".ini"));
    QCOMPARE(Text(dialogs_->FileRequests[1].FileName), ProgramFileWith(".ini"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Velbrask - ") + first);
}

void WindowCommandsTest::loadOrSaveCancelledChangesNothing_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("load") << false;
    QTest::newRow("save") << true;
}

void WindowCommandsTest::loadOrSaveCancelledChangesNothing() {
    QFETCH(bool, save);
    ui().Edit1->setText(QStringLiteral("tool"));
    ui().CheckBox3->setChecked(true);
    const WindowValues before = Values();
    const QString status = window_->StatusText();
    dialogs_->FileAnswers.push_back(std::nullopt);
    (save ? ui().Button8 : ui().Button2)->click();
    QCOMPARE(dialogs_->FileRequests.size(), std::size_t(1));
    QVERIFY(Values() == before);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Velbrask"));
    QCOMPARE(window_->StatusText(), status);
    // A cancelled save must not create any file in the temporary folder.
    QVERIFY(QDir(folder_->path()).isEmpty());
    QVERIFY(dialogs_->Errors.isEmpty() && dialogs_->Messages.isEmpty());
}

void WindowCommandsTest::loadMissingFileSaysSoAndChangesNothing() {
    // A mistyped name (the dialog takes names that do not exist) must not wipe the job.
    ui().Edit1->setText(QStringLiteral("tool"));
    ui().CheckBox1->setChecked(true);
    window_->SetOutMode(1);
    const WindowValues before = Values();
    const QString missing = Path("new job.ini");
    dialogs_->FileAnswers.push_back(QStringList{missing});
    ui().Button2->click();
    QVERIFY(Values() == before);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Velbrask"));
    QCOMPARE(dialogs_->Messages,
             QStringList{QStringLiteral("ファイル ") + missing + QStringLiteral(" がありません")});
    QVERIFY(dialogs_->Errors.isEmpty());
    QVERIFY(!QFile::exists(missing));
}

void WindowCommandsTest::saveFailureShowsErrorAndKeepsCaption() {
    ui().Edit1->setText(QStringLiteral("tool"));
    const WindowValues before = Values();
    const QString unwritable = Path("no such folder/job.ini");
    dialogs_->FileAnswers.push_back(QStringList{unwritable});
    ui().Button8->click();
    QCOMPARE(dialogs_->Errors, QStringList{unwritable + QStringLiteral(" に書き込めません.")});
    QCOMPARE(window_->windowTitle(), QStringLiteral("Velbrask"));
    QVERIFY(Values() == before);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A text that the next load would cut is refused whole, naming its key and the limit;
// the file stays as it was.
void WindowCommandsTest::saveRefusesAValueThatWouldBeCut() {
    const std::string file = BytePath("job.ini");
    const std::string before = "[Setting]\nPara=short\n";
    WriteBytes(file, before);
    // 2048 bytes, one more than the 2047 the error names, so the save is refused whole.
    ui().Edit2->setText(QString(2048, QLatin1Char('p')));
    dialogs_->FileAnswers.push_back(QStringList{QString::fromStdString(file)});
    ui().Button8->click();
    QCOMPARE(dialogs_->Errors,
             QStringList{
                 QStringLiteral("[Setting] Para の値が 2047 バイトを超えるため保存できません.")});
    QCOMPARE(ReadBytes(file), before);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Velbrask"));

    // At the limit it is stored and loads back whole.
    ui().Edit2->setText(QString(2047, QLatin1Char('p')));
    dialogs_->FileAnswers.push_back(QStringList{QString::fromStdString(file)});
    ui().Button8->click();
    // Still the one error from the first attempt: a value of exactly 2047 bytes saves without
    // complaint.
    QCOMPARE(dialogs_->Errors.size(), 1);
    MakeWindow();
    dialogs_->FileAnswers.push_back(QStringList{QString::fromStdString(file)});
    ui().Button2->click();
    // Loading in a new window returns all 2047 bytes, so nothing is cut at the limit.
    QCOMPARE(ui().Edit2->text(), QString(2047, QLatin1Char('p')));
}

// A job whose names are not UTF-8 (code page 932 names from another system, a Latin-1
// name, stray bytes) loads, runs, previews and saves with every byte as it was; an edit
// elsewhere in a field keeps them too.
void WindowCommandsTest::bytesThatAreNotUtf8AreKept() {
    const std::string cp932Name = "\x95\x5C\x8E\xA6"; // 表示 in code page 932
    const std::string workFolder = BytePath(cp932Name);
    // The folder is made through the C call with raw bytes, since a QString could not carry this
    // name unchanged.
    QCOMPARE(::mkdir(workFolder.c_str(), 0755), 0);
    // QTemporaryDir cannot name this folder; it is removed by its bytes.
    struct RemoveFolder {
        std::string path;
        ~RemoveFolder() { std::filesystem::remove_all(path); }
    } removeFolder{workFolder};
    JobSettings job;
    // A helper program from the build, so that the run below has a real program to start.
    job.ExeFile = HELPER_PRINT_CWD;
    job.Para = cp932Name + ".txt";  // the helper writes its folder into this file
    job.ParaFile = "p\x83\x5C.txt"; // ソ: its second byte is the path separator's
    job.InputFile = "caf\xE9.txt \"\xFF\xFE\"";
    job.OutputFile = "\xED\xA0\x80 \xC0\xAF \xF4\x90\x80\x80 ok-\xE3\x81\x82";
    job.Folder = workFolder;
    const std::string file = BytePath("job.ini");
    // The expected file bytes, key for key; the saved copy is later compared with it exactly, so
    // Save must write the same keys in the same order.
    const std::string saved = "[Setting]\nExeFile=" + job.ExeFile + "\nPara=" + job.Para +
                              "\nParaFile=" + job.ParaFile + "\nInputFile=" + job.InputFile +
                              "\nOutputFile=" + job.OutputFile + "\nFolder=" + job.Folder +
                              "\n[Flag]\nOutMode=0\nInMode=0\nExeFile=0\nParaFile=0\n"
                              "InputFile=0\nOutputFile=0\n";
    WriteBytes(file, saved);

    dialogs_->FileAnswers.push_back(QStringList{QString::fromStdString(file)});
    ui().Button2->click();
    // Loading must not report an error for names that are not UTF-8.
    QVERIFY(dialogs_->Errors.isEmpty());
    const JobSettings loaded = window_->CurrentJob();
    QCOMPARE(loaded.ExeFile, job.ExeFile);
    QCOMPARE(loaded.Para, job.Para);
    QCOMPARE(loaded.ParaFile, job.ParaFile);
    QCOMPARE(loaded.InputFile, job.InputFile);
    QCOMPARE(loaded.OutputFile, job.OutputFile);
    QCOMPARE(loaded.Folder, job.Folder);

    // The preview, in the status bar and in its box.
    QCOMPARE(FieldTextToBytes(window_->StatusText()), ComposePreviewLine(job));
    ui().StatusBar1->setFocus();
    // The double click on the status bar is raised directly, and it must show the same preview in
    // a message box.
    window_->Raise("StatusBar1", WindowEvent::DoubleClick);
    QCOMPARE(FieldTextToBytes(dialogs_->Messages.last()), ComposePreviewLine(job));

    // Save into a new file: the same bytes as the file loaded.
    dialogs_->FileAnswers.push_back(QStringList{QString::fromStdString(BytePath("copy.ini"))});
    ui().Button8->click();
    QVERIFY(dialogs_->Errors.isEmpty());
    // The copy must hold exactly the bytes of the file that was loaded.
    QCOMPARE(ReadBytes(BytePath("copy.ini")), saved);

    // Execute in that very folder, with that very argument.
    ui().Button7->click();
    QVERIFY(dialogs_->Errors.isEmpty());
    // The run ends with the usual end message, and no error.
    QCOMPARE(dialogs_->Messages.last(), QStringLiteral("終了しました"));
    // The helper wrote its working folder into the file named by Para; that text being the folder
    // proves the job ran there.
    QCOMPARE(ReadBytes(workFolder + "/" + job.Para), workFolder);

    // Typing at the end of a field changes only what was typed.
    ui().Edit2->setFocus();
    QTest::keyClick(ui().Edit2, Qt::Key_End);
    QTest::keyClicks(ui().Edit2, QStringLiteral(" -v2"));
    // A few characters typed at the end of Edit2 change only that part; the bytes before them are
    // kept.
    QCOMPARE(window_->CurrentJob().Para, job.Para + " -v2");
    QCOMPARE(window_->GetText(SettingKey::Para), job.Para + " -v2");
}

// Any bytes come back from the field's text unchanged; UTF-8 shows as its characters.
void WindowCommandsTest::fieldTextKeepsEveryByte() {
    QCOMPARE(FieldTextFromBytes("a é 表 \xF0\x9F\x98\x80"), QStringLiteral("a é 表 😀"));
    QCOMPARE(FieldTextToBytes(QStringLiteral("a é 表 😀")), std::string("a é 表 \xF0\x9F\x98\x80"));
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    // A fixed seed and a linear congruential step make the same byte strings on every run.
    std::uint32_t seed = 7;
    for (int round = 0; round < 2000; ++round) {
        // The first round tries all 256 byte values once; later rounds build random strings of
        // round % 23 bytes, so from 0 to 22 bytes long.
        std::string bytes = round == 0 ? all : std::string();
        for (int i = 0; i < round % 23; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Mostly bytes that start or continue UTF-8 characters, to mix well-formed
            // and broken ones.
            const unsigned pick = (seed >> 16) % 5;
            // One pick in five gives a byte from 0x00 to 0x7F; the others set the top bit, giving
            // 0x80 to 0xFF.
            bytes +=
                static_cast<char>(pick == 0 ? (seed >> 8) & 0x7F : 0x80 | ((seed >> 8) & 0x7F));
        }
        QCOMPARE(FieldTextToBytes(FieldTextFromBytes(bytes)), bytes);
        ui().Edit3->setText(FieldTextFromBytes(bytes));
        // The same bytes must come back through the window's own reading of the parameter-file
        // field.
        QCOMPARE(window_->GetText(SettingKey::ParaFile), bytes);
    }
}

// Running the job (or opening its parameter file) anywhere but in its folder would be
// wrong: the folder is named with the system's reason, and nothing starts.
void WindowCommandsTest::folderThatCannotBeEntered_data() {
    QTest::addColumn<bool>("execute");
    QTest::newRow("execute") << true;
    QTest::newRow("editor") << false;
}

void WindowCommandsTest::folderThatCannotBeEntered() {
    QFETCH(bool, execute);
    // A folder that does not exist, so that entering it fails with ENOENT.
    const QString missing = Path("projct");
    const QString log = Path("ran.log");
    // The current folder is set here so the check below can show that the failed command leaves it
    // unchanged.
    QDir::setCurrent(folder_->path());
    ui().Edit6->setText(missing);
    ui().Edit1->setText(QStringLiteral(HELPER_PRINT_CWD));
    ui().Edit2->setText(log); // the helper writes where it ran here
    ui().Edit3->setText(QStringLiteral("p.txt"));
    const QString status = window_->StatusText();
    qputenv("VELBRASK_EDITOR", TST_COMMANDS_FAKE_EDITOR);
    // The fake editor would write to the same log the helper writes to, so either program starting
    // would make the file appear.
    qputenv("VELBRASK_FAKE_EDITOR_LOG", log.toUtf8());
    if (execute)
        ui().Button7->click();
    else
        ui().Button9->click();
    qunsetenv("VELBRASK_EDITOR");

    // The message names the folder, then the system's reason for ENOENT, whichever command was
    // used.
    const QString message = QStringLiteral("フォルダ ") + missing +
                            QStringLiteral(" に移動できません。\r\n") +
                            QString::fromStdString(OSErrorMessage(ENOENT)) + QStringLiteral(".");
    QCOMPARE(dialogs_->Errors, QStringList{message});
    QVERIFY(dialogs_->Messages.isEmpty());
    QCOMPARE(window_->StatusText(), status);
    QCOMPARE(QDir::currentPath(), folder_->path());
    // A started editor would have written its log by now; nothing may appear.
    QTest::qWait(500);
    QVERIFY(!QFile::exists(log));
}

// ---- exit ----

void WindowCommandsTest::exitQuestion_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("byButton"); // 終了, or closing the window itself
    QTest::newRow("終了, OK") << true << true;
    QTest::newRow("終了, キャンセル") << false << true;
    QTest::newRow("close box, OK") << true << false;
    QTest::newRow("close box, キャンセル") << false << false;
}

void WindowCommandsTest::exitQuestion() {
    QFETCH(bool, answer);
    QFETCH(bool, byButton);
    // The window is shown so that close() and the visibility check act on a real window.
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    ui().Edit2->setText(QStringLiteral("kept"));
    const WindowValues before = Values();
    dialogs_->ExitAnswer = answer;
    if (byButton)
        ui().Button10->click();
    else
        window_->close();
    QCOMPARE(dialogs_->ExitQuestions, 1);
    // Answering yes hides the window and answering no keeps it open, whether 終了 or the close box
    // was used.
    QCOMPARE(window_->isVisible(), !answer);
    QVERIFY(Values() == before);
    // Leaving must not write any settings file.
    QVERIFY(QDir(folder_->path()).isEmpty()); // nothing saved on the way out
}

// ---- preview, help, About ----

void WindowCommandsTest::previewBoxLeavesStatus() {
    window_->show();
    ui().Edit1->setText(QStringLiteral("a.exe"));
    ui().Edit2->setText(QStringLiteral("-v"));
    ui().Edit4->setText(QStringLiteral("in.txt"));
    ui().Edit5->setText(QStringLiteral("out.txt"));
    window_->SetOutMode(1);
    window_->StatusPanel()->setText(QStringLiteral("終了しました"));
    // A double click on the status bar opens the preview box.
    QTest::mouseDClick(ui().StatusBar1, Qt::LeftButton);
    QCOMPARE(dialogs_->Messages,
             QStringList{QStringLiteral(" [コマンド] a.exe -v  in.txt  > out.txt")});
    // The preview goes only into the box; the status panel keeps the text it had.
    QCOMPARE(window_->StatusText(), QStringLiteral("終了しました"));
}

void WindowCommandsTest::helpAndAbout() {
    ui().Help1->trigger();
    // Help asks for the program's own path with the extension .hlp.
    QCOMPARE(dialogs_->HelpFiles, QStringList{ProgramFileWith(".hlp")});
    ui().About1->trigger();
    QCOMPARE(dialogs_->AboutShown, 1);
}

// ---- file choosers ----

void WindowCommandsTest::singleChoosers_data() {
    // "{tmp}" stands for the temporary folder.
    QTest::addColumn<int>("button"); // 1, 3 or 5
    QTest::addColumn<bool>("fullPath");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");

    // This folder is never created, so these rows also cover a folder field naming a folder that
    // does not exist.
    const QString folder = QStringLiteral("{tmp}/my data");
    for (int button : {1, 3, 5}) {
        const QByteArray tag = "Button" + QByteArray::number(button);
        QTest::newRow(tag + " full path with a blank")
            << button << true << folder << "{tmp}/my data/run me"
            << "\"{tmp}/my data/run me\"";
        QTest::newRow(tag + " relative name with a blank")
            << button << false << folder << "{tmp}/my data/run me"
            << "\"run me\"";
        QTest::newRow(tag + " relative name without a blank, folder with one")
            << button << false << folder << "{tmp}/my data/in.txt"
            << "in.txt";
        // A file outside the folder field's folder is written relative to it, going up with "..".
        QTest::newRow(tag + " relative name up and down")
            << button << false << folder << "{tmp}/other/sub/in.txt"
            << "../other/sub/in.txt";
    }
    // ProgramFileFolder ends with a separator, so "tools/t" can be joined to it directly.
    QTest::newRow("folder field empty: relative to the program's folder")
        << 1 << false << "" << QString::fromStdString(ProgramFileFolder()) + "tools/t"
        << "tools/t";
}

void WindowCommandsTest::singleChoosers() {
    QFETCH(int, button);
    QFETCH(bool, fullPath);
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    folder.replace("{tmp}", folder_->path());
    file.replace("{tmp}", folder_->path());
    expected.replace("{tmp}", folder_->path());

    struct Chooser {
        QPushButton* Button;
        QLineEdit* Field;
        QCheckBox* FullPath;
        const char* Title;
        const char* Filter;
        const char* DefaultSuffix;
    };
    const Chooser choosers[] = {
        {ui().Button1, ui().Edit1, ui().CheckBox1, "実行ファイル選択",
         "*.exe|*.exe|*.com|*.com|*.bat|*.bat|*.*|*.*", "*.exe"},
        {ui().Button3, ui().Edit3, ui().CheckBox3, "パラメータファイル選択", "*.*|*.*|*.txt|*.txt",
         ""},
        {ui().Button5, ui().Edit5, ui().CheckBox5, "出力ファイル選択", "*.*|*.*|*.txt|*.txt", ""},
    };
    // Button 1, 3 or 5 picks entry 0, 1 or 2 by integer division: 1/2 = 0, 3/2 = 1, 5/2 = 2.
    const Chooser& chooser = choosers[button / 2];
    ui().Edit6->setText(folder);
    chooser.FullPath->setChecked(fullPath);
    dialogs_->FileAnswers.push_back(QStringList{file});
    chooser.Button->click();

    QCOMPARE(dialogs_->FileRequests.size(), std::size_t(1));
    const FileChoice& request = dialogs_->FileRequests.front();
    QCOMPARE(Text(request.Title), QString::fromUtf8(chooser.Title));
    QCOMPARE(Text(request.Filter), QString::fromUtf8(chooser.Filter));
    QCOMPARE(Text(request.DefaultSuffix), QString::fromUtf8(chooser.DefaultSuffix));
    QVERIFY(!request.Multiple && !request.Save);
    QVERIFY(request.AcceptMissing); // the output file above all may not exist yet
    // Only the program chooser (Button1) asks for programs.
    QCOMPARE(request.Programs, button == 1);
    QCOMPARE(Text(request.FileName), QString());
    // An empty field: the working folder, when it exists.
    const QString working =
        folder.isEmpty() ? QString::fromStdString(ProgramFileFolder()).chopped(1) : folder;
    // For "{tmp}/my data", which does not exist, the chooser gets an empty folder; for the program
    // folder, which exists, it gets that folder.
    QCOMPARE(Text(request.Folder), QFileInfo(working).isDir() ? working : QString());
    QCOMPARE(chooser.Field->text(), expected);
    QCOMPARE(window_->StatusText(),
             QString::fromStdString(ComposePreviewLine(window_->CurrentJob())));
}

void WindowCommandsTest::choosersOpenWithLastName() {
    // Each dialog opens with the name chosen in it last time; the others keep theirs.
    dialogs_->FileAnswers = {QStringList{"/x/a.exe"}, QStringList{"/x/p.txt"},
                             QStringList{"/x/i1.txt", "/x/i2.txt"}, QStringList{"/x/o.txt"}};
    ui().Button1->click();
    ui().Button3->click();
    ui().Button4->click();
    ui().Button5->click();
    // Each dialog is now cancelled, and only the name it opens with is looked at.
    dialogs_->FileAnswers = {std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    ui().Button5->click();
    ui().Button4->click();
    ui().Button3->click();
    ui().Button1->click();
    QStringList names;
    for (const FileChoice& request : dialogs_->FileRequests)
        names << Text(request.FileName);
    // The first four dialogs open with no name. The reopened ones, in the order 5, 4, 3, 1, each
    // show their own last choice; the input chooser shows the first of its two.
    QCOMPARE(names, (QStringList{"", "", "", "", "/x/o.txt", "/x/i1.txt", "/x/p.txt", "/x/a.exe"}));
}

void WindowCommandsTest::choosersOpenBesideFieldName() {
    // Each chooser opens in the folder of the name its field holds (relative names
    // taken against the folder field), else in the working folder.
    Touch(QStringLiteral("sub/x"));
    ui().Edit6->setText(folder_->path());
    ui().Edit1->setText(QStringLiteral("sub/run"));
    ui().Edit3->setText(QStringLiteral("\"") + Path("sub") + QStringLiteral("/p q.txt\""));
    ui().Edit4->setText(QStringLiteral("sub/a.txt+b.txt"));
    ui().Edit5->setText(QStringLiteral("gone/out.txt"));
    // No answers are queued, so every chooser is cancelled, and only the folder each one opened in
    // is recorded.
    for (QPushButton* button : {ui().Button1, ui().Button3, ui().Button4, ui().Button5})
        button->click();
    QStringList folders;
    for (const FileChoice& request : dialogs_->FileRequests)
        folders << Text(request.Folder);
    // Relative, quoted full and '+'-joined names all lead to sub. For "gone/out.txt" the folder
    // gone does not exist, so the output chooser opens in the working folder.
    QCOMPARE(folders, (QStringList{Path("sub"), Path("sub"), Path("sub"), folder_->path()}));
}

void WindowCommandsTest::choosersCancelled() {
    for (QLineEdit* field : {ui().Edit1, ui().Edit3, ui().Edit4, ui().Edit5})
        field->setText(QStringLiteral("kept ") + field->objectName());
    const WindowValues before = Values();
    const QString status = window_->StatusText();
    QSignalSpy changes(ui().Edit4, &QLineEdit::textChanged);
    for (QPushButton* button : {ui().Button1, ui().Button3, ui().Button4, ui().Button5}) {
        dialogs_->FileAnswers.push_back(std::nullopt);
        button->click();
    }
    QCOMPARE(dialogs_->FileRequests.size(), std::size_t(4));
    QVERIFY(Values() == before);
    QCOMPARE(window_->StatusText(), status);
    // Edit4 sent no textChanged signal, so it was never cleared or rewritten while its chooser was
    // open.
    QCOMPARE(changes.count(), 0); // the input field was not cleared in between
}

void WindowCommandsTest::inputChooser_data() {
    QTest::addColumn<int>("separator"); // RadioGroup2's ItemIndex
    QTest::addColumn<bool>("fullPath");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");
    const QStringList two{"{tmp}/a b.txt", "{tmp}/c.txt"};
    // With the blank separator each name is followed by a blank, the last one too; a name with a
    // blank in it is quoted.
    QTest::newRow("blank, relative") << 0 << false << two << "\"a b.txt\" c.txt ";
    QTest::newRow("plus, relative") << 1 << false << two << "\"a b.txt\"+c.txt";
    QTest::newRow("plus, full path") << 1 << true << two << "\"{tmp}/a b.txt\"+{tmp}/c.txt";
    QTest::newRow("blank, full path") << 0 << true << two << "\"{tmp}/a b.txt\" {tmp}/c.txt ";
    QTest::newRow("plus, one file") << 1 << false << QStringList{"{tmp}/c.txt"} << "c.txt";
    // A radio group with nothing selected (-1) joins names as the blank separator does.
    QTest::newRow("none selected counts as blank") << -1 << false << two << "\"a b.txt\" c.txt ";
    // The relative piece "my data/in.txt" is quoted because it holds a blank, though the file's
    // own name has none.
    QTest::newRow("relative piece quoted for its full name's blank")
        << 0 << false << QStringList{"{tmp}/my data/in.txt"} << "\"my data/in.txt\" ";
}

void WindowCommandsTest::inputChooser() {
    QFETCH(int, separator);
    QFETCH(bool, fullPath);
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    for (QString& file : files)
        file.replace("{tmp}", folder_->path());
    expected.replace("{tmp}", folder_->path());

    // Old field text that a successful choice must replace, not extend.
    ui().Edit4->setText(QStringLiteral("old.txt"));
    ui().Edit6->setText(folder_->path());
    ui().CheckBox4->setChecked(fullPath);
    window_->SetInMode(separator);
    dialogs_->FileAnswers.push_back(files);
    ui().Button4->click();

    const FileChoice& request = dialogs_->FileRequests.front();
    QCOMPARE(Text(request.Title), QStringLiteral("入力ファイル選択"));
    QCOMPARE(Text(request.Filter), QStringLiteral("*.*|*.*|*.txt|*.txt"));
    QCOMPARE(Text(request.DefaultSuffix), QString());
    QVERIFY(request.Multiple);
    QVERIFY(request.AcceptMissing);
    QCOMPARE(ui().Edit4->text(), expected);
}

// ---- folder chooser ----

void WindowCommandsTest::folderChooser_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("another folder, with blanks, never quoted")
        << "/tmp" << std::optional<QString>("/srv/my data") << "/srv/my data";
    QTest::newRow("the same folder: no change")
        << "/srv/my data" << std::optional<QString>("/srv/my data") << "/srv/my data";
    QTest::newRow("cancelled") << "/srv/x" << std::optional<QString>() << "/srv/x";
    QTest::newRow("empty field passed on as it is")
        << "" << std::optional<QString>("/srv") << "/srv";
}

void WindowCommandsTest::folderChooser() {
    QFETCH(QString, field);
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, expected);
    ui().Edit6->setText(field);
    window_->StatusPanel()->setText(QStringLiteral("終了しました"));
    // Counts the text changes, to tell a real change from the same text being set again.
    QSignalSpy changes(ui().Edit6, &QLineEdit::textChanged);
    dialogs_->FolderAnswer = answer;
    ui().Button6->click();
    // The chooser starts from the field's text exactly as it is, even when it is empty.
    QCOMPARE(dialogs_->FolderRequests, QStringList{field});
    QCOMPARE(ui().Edit6->text(), expected);
    const bool changed = expected != field;
    // Only a different folder changes the field, and then only once.
    QCOMPARE(changes.count(), changed ? 1 : 0);
    // A change rebuilds the preview; no change leaves the status panel alone.
    QCOMPARE(window_->StatusText(),
             changed ? QString::fromStdString(ComposePreviewLine(window_->CurrentJob()))
                     : QStringLiteral("終了しました"));
}

// ---- the parameter-file editor ----

void WindowCommandsTest::editorGetsFileAndFolder_data() {
    QTest::addColumn<QString>("folder"); // "{tmp}": the temporary folder; empty: none
    QTest::addColumn<QString>("paraFile");
    QTest::addColumn<QString>("expectedFolder"); // "{program}": the program's folder
    QTest::addColumn<QStringList>("expectedArguments");
    QTest::newRow("quoted name with a blank, folder with one")
        << "{tmp}/my data"
        << "\"my params.txt\""
        << "{tmp}/my data" << QStringList{"my params.txt"};
    QTest::newRow("relative name") << "{tmp}/my data"
                                   << "sub/p.txt"
                                   << "{tmp}/my data" << QStringList{"sub/p.txt"};
    QTest::newRow("empty field: no file") << "{tmp}/my data"
                                          << ""
                                          << "{tmp}/my data" << QStringList{};
    QTest::newRow("empty folder field: the program's folder")
        << ""
        << "p.txt"
        << "{program}" << QStringList{"p.txt"};
}

void WindowCommandsTest::editorGetsFileAndFolder() {
    QFETCH(QString, folder);
    QFETCH(QString, paraFile);
    QFETCH(QString, expectedFolder);
    QFETCH(QStringList, expectedArguments);
    folder.replace("{tmp}", folder_->path());
    expectedFolder.replace("{tmp}", folder_->path());
    QString programFolder = QString::fromStdString(ProgramFileFolder());
    // The trailing separator is dropped, since the current path and the fake editor's log give
    // folders without one.
    programFolder.chop(1);
    expectedFolder.replace("{program}", programFolder);
    // The folder is created so that the editor can be started in it.
    QVERIFY(QDir(folder_->path()).mkpath("my data"));

    const QString log = Path("editor.log");
    // VELBRASK_EDITOR picks the fake editor, which logs its working folder and its arguments.
    qputenv("VELBRASK_EDITOR", TST_COMMANDS_FAKE_EDITOR);
    qputenv("VELBRASK_FAKE_EDITOR_LOG", log.toUtf8());
    ui().Edit6->setText(folder);
    ui().Edit3->setText(paraFile);
    ui().Button9->click();
    qunsetenv("VELBRASK_EDITOR");

    QVERIFY(dialogs_->Messages.isEmpty());
    // The command enters the job's folder before it starts the editor and does not go back.
    QCOMPARE(QDir::currentPath(), expectedFolder); // the current directory stays changed
    // The fake editor runs as its own process, so the test waits, for up to 20 seconds, for its
    // log to appear.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 20000);
    // With every line ending in a break, splitting leaves one empty last part; the first line is
    // the editor's working folder and the rest are its arguments.
    QStringList lines = ReadFile(log).split('\n');
    QCOMPARE(lines.takeLast(), QString()); // every line ends in a line break
    QCOMPARE(lines.takeFirst(), expectedFolder);
    QCOMPARE(lines, expectedArguments);
}

void WindowCommandsTest::editorThatCannotStart_data() {
    QTest::addColumn<QString>("chosen"); // VELBRASK_EDITOR; empty: unset
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    // The described text first, then which editor was tried and how to choose one.
    QTest::newRow("chosen editor missing")
        << "/no/such/editor"
        << "p.txt"
        << "実行できません (2)\n試したエディタ: /no/such/editor\n"
           "環境変数 VELBRASK_EDITOR でエディタを選べます。";
    QTest::newRow("no editor on PATH, no file named")
        << ""
        << ""
        << "実行できません (2)\nエディタが見つかりません（PATH で探したもの: gedit "
           "gnome-text-editor kate kwrite mousepad xed pluma featherpad leafpad geany）\n"
           "環境変数 VELBRASK_EDITOR でエディタを選べます。";
}

void WindowCommandsTest::editorThatCannotStart() {
    QFETCH(QString, chosen);
    QFETCH(QString, field);
    QFETCH(QString, message);
    // PATH is saved so that it can be restored after the click, for the tests that follow.
    const QByteArray savedPath = qgetenv("PATH");
    if (chosen.isEmpty()) {
        qunsetenv("VELBRASK_EDITOR");
        // With PATH set to this one folder, no listed editor is found there.
        qputenv("PATH", Path("empty").toUtf8()); // a folder with no editor in it
    } else {
        qputenv("VELBRASK_EDITOR", chosen.toUtf8());
    }
    ui().Edit6->setText(folder_->path());
    ui().Edit3->setText(field);
    ui().Button9->click();
    // Both variables are restored before any check, so a failing check does not leave them
    // changed.
    qunsetenv("VELBRASK_EDITOR");
    qputenv("PATH", savedPath);
    QCOMPARE(dialogs_->Messages, QStringList{message});
    QVERIFY(dialogs_->Errors.isEmpty());
    // The current folder was entered before the start failed, and it stays there.
    QCOMPARE(QDir::currentPath(), folder_->path()); // already changed before the start
}

// ---- closing while a job runs ----

void WindowCommandsTest::closingDuringJobStopsItThenCloses() {
    // The job would run for half a minute; the window is closed while it runs. The job
    // is stopped, and the window stays until it has ended, then closes without asking
    // again, and the application's loop ends.
    ui().Edit1->setText(QStringLiteral(HELPER_WRITE_STREAMS));
    ui().Edit2->setText(QStringLiteral("errhex=6572720a sleep=30000")); // "err\n"
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));

    bool visibleAfterClose = false;
    // The outer timer runs once the event loop below has started; it arms the close for 300 ms
    // later and then starts the job.
    QTimer::singleShot(0, window_.get(), [&] {
        QTimer::singleShot(300, window_.get(), [&] {
            // Inside the running job's event dispatch.
            ui().Button10->click();
            // Recorded right after the close request: the window must still be visible while the
            // job is being stopped.
            visibleAfterClose = window_->isVisible();
        });
        ui().Button7->click();
    });
    QTimer guard; // only so that a broken close cannot hang the test run
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(9); });
    guard.start(20000);
    // The loop ends with 0 when the window has closed, or with 9 from the guard after 20 seconds.
    const int status = QCoreApplication::exec();

    QCOMPARE(status, 0);
    QVERIFY(visibleAfterClose);
    QVERIFY(!window_->isVisible());
    // No job may still be running once the window has closed.
    QVERIFY(!window_->Jobs().Any());
    // The exit question was asked once, when 終了 was clicked, and not again when the window finally
    // closed.
    QCOMPARE(dialogs_->ExitQuestions, 1);
    // What the job wrote before it was stopped is kept; no end box was shown.
    QCOMPARE(TForm1::BoxText(*ui().Memo3), QStringLiteral("err\n"));
    QVERIFY(dialogs_->Messages.isEmpty());
}

QTEST_MAIN(WindowCommandsTest)
#include "tst_commands_window.moc"
