// The window's commands around the job (load, save, edit the parameter file, exit, the
// command preview, help, About) and its choosers (the four file choosers and the folder
// chooser). Every box and dialog goes through the window's WindowDialogs.
#include "Unit1.h"

#include "ChooserFolder.h"
#include "ChooserRules.h"
#include "CommandLine.h"
#include "EditorCommand.h"
#include "ExecuteJob.h"
#include "FieldText.h"
#include "ProcessStart.h"
#include "SettingsFile.h"
#include "Startup.h"
#include "ui_Unit1.h"

#include <QGuiApplication>
#include <QSessionManager>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// The dialog components of the window description: title, filter, default extension.
FileDialogRequest OpenDialog(int number) {
    FileDialogRequest request;
    switch (number) {
    case 1:
        request.Title = QStringLiteral("実行ファイル選択");
        request.Filter = QStringLiteral("*.exe|*.exe|*.com|*.com|*.bat|*.bat|*.*|*.*");
        request.DefaultSuffix = QStringLiteral("*.exe");
        request.Programs = true;
        break;
    case 2: // Load: no title of its own
        request.Filter = QStringLiteral("*.ini|*.ini");
        request.DefaultSuffix = QStringLiteral("*.ini");
        break;
    case 3:
        request.Title = QStringLiteral("パラメータファイル選択");
        request.Filter = QStringLiteral("*.*|*.*|*.txt|*.txt");
        break;
    case 4:
        request.Title = QStringLiteral("入力ファイル選択");
        request.Filter = QStringLiteral("*.*|*.*|*.txt|*.txt");
        request.Multiple = true;
        break;
    case 5:
        request.Title = QStringLiteral("出力ファイル選択");
        request.Filter = QStringLiteral("*.*|*.*|*.txt|*.txt");
        break;
    default:
        break;
    }
    // Every chooser takes a typed name of a file that does not exist yet, as Load does:
    // above all, the output file usually does not exist before the run.
    request.AcceptMissing = true;
    return request;
}

FileDialogRequest SaveDialog2() {
    FileDialogRequest request;
    request.Filter = QStringLiteral("*.ini|*.ini");
    request.DefaultSuffix = QStringLiteral("*.ini");
    request.Save = true;
    return request;
}

// Runs a settings-file dialog proposing the program's settings file; the chosen path, or
// nothing when it was cancelled.
bool ChooseSettingsFile(WindowDialogs& dialogs, FileDialogRequest request, std::string& path) {
    // Beside the program, or in the user's configuration folder when the program's
    // folder cannot be written (installed under /usr).
    request.FileName = QString::fromStdString(ProposedSettingsFile());
    QStringList chosen;
    if (!dialogs.RunFileDialog(request, chosen) || chosen.isEmpty())
        return false;
    path = chosen.first().toStdString();
    return true;
}

// The folder a chooser opens in: beside the field's name, or the working folder.
QString StartFolder(const QLineEdit& field, const std::string& folderText) {
    return QString::fromStdString(ChooserStartFolder(FieldTextToBytes(field.text()), folderText));
}

// One of the three single-name choosers: its dialog, then the field text formed from
// the chosen name (full or relative, quoted when it has a blank).
struct SingleChooser {
    int Dialog;
    QLineEdit* Field;
    QCheckBox* FullPath;
};

void RunSingleChooser(WindowDialogs& dialogs, const SingleChooser& chooser, QString& lastName,
                      const std::string& folderText) {
    FileDialogRequest request = OpenDialog(chooser.Dialog);
    request.FileName = lastName;
    request.Folder = StartFolder(*chooser.Field, folderText);
    QStringList chosen;
    if (!dialogs.RunFileDialog(request, chosen) || chosen.isEmpty())
        return;
    lastName = chosen.first();
    chooser.Field->setText(FieldTextFromBytes(
        SingleNameFieldText(lastName.toStdString(), chooser.FullPath->isChecked(), folderText)));
}

} // namespace

// --- Settings files ---

void TForm1::Button2Click() {
    std::string path;
    if (ChooseSettingsFile(*dialogs_, OpenDialog(2), path))
        LoadSettings(path, *this);
}

void TForm1::Button8Click() {
    // A file that cannot be written raises EIniFileException, which the handler guard
    // shows; the caption then stays as it was.
    std::string path;
    if (ChooseSettingsFile(*dialogs_, SaveDialog2(), path))
        SaveSettings(path, *this);
}

// --- The parameter file in the text editor ---

void TForm1::Button9Click() {
    // The same folder as Execute enters; the current directory stays changed.
    EnterWorkingFolder(GetText(SettingKey::Folder));
    const std::string field = GetText(SettingKey::ParaFile);
    const EditorEnvironment environment = CurrentEditorEnvironment();
    const std::string commandLine = EditorCommandLine(field, environment);
    // No editor at all is reported like an editor that does not exist.
    const int error = commandLine.empty() ? ENOENT : StartDetached(commandLine);
    if (error != 0)
        dialogs_->ShowMessage(
            QStringLiteral("実行できません (%1)").arg(error) +
            QString::fromStdString(EditorFailureHint(EditorProgram(field, environment))));
}

// --- Exit ---

void TForm1::Button10Click() {
    close();
}

void TForm1::FormCloseQuery(bool& canClose) {
    if (sessionEndAgreed_)
        return;
    if (!dialogs_->ConfirmExit())
        canClose = false;
}

QMetaObject::Connection TForm1::ConnectSessionEndQuery() {
#if QT_CONFIG(sessionmanager)
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr)
        return {};
    return connect(application, &QGuiApplication::commitDataRequest, this,
                   [this](QSessionManager& manager) {
                       if (!manager.allowsInteraction())
                           return;
                       bool canEnd = true;
                       bool answered = false;
                       RunGuarded([&] {
                           FormCloseQuery(canEnd);
                           answered = true;
                       });
                       // A refusal is handed back with the interaction still open, so
                       // the session manager learns that the end was cancelled.
                       if (canEnd && answered) {
                           sessionEndAgreed_ = true;
                           manager.release();
                       } else {
                           manager.cancel();
                       }
                   });
#else
    return {};
#endif
}

// --- Preview, help, About ---

void TForm1::StatusBar1DblClick() {
    dialogs_->ShowMessage(FieldTextFromBytes(ComposePreviewLine(CurrentJob())));
}

void TForm1::Help1Click() {
    // The program's path with ".hlp", or the help installed with the program.
    dialogs_->ShowHelp(QString::fromStdString(FindHelpFile(ProgramFilePath())));
}

void TForm1::About1Click() {
    dialogs_->ShowAbout();
}

// --- The choosers ---

void TForm1::Button1Click() {
    RunSingleChooser(*dialogs_, {1, ui_->Edit1, ui_->CheckBox1}, openDialogFileNames_[1],
                     GetText(SettingKey::Folder));
}

void TForm1::Button3Click() {
    RunSingleChooser(*dialogs_, {3, ui_->Edit3, ui_->CheckBox3}, openDialogFileNames_[3],
                     GetText(SettingKey::Folder));
}

void TForm1::Button5Click() {
    RunSingleChooser(*dialogs_, {5, ui_->Edit5, ui_->CheckBox5}, openDialogFileNames_[5],
                     GetText(SettingKey::Folder));
}

void TForm1::Button4Click() {
    FileDialogRequest request = OpenDialog(4);
    request.FileName = openDialogFileNames_[4];
    request.Folder = StartFolder(*ui_->Edit4, GetText(SettingKey::Folder));
    QStringList chosen;
    // Cancel leaves the field as it is: it is replaced only after OK.
    if (!dialogs_->RunFileDialog(request, chosen) || chosen.isEmpty())
        return;
    openDialogFileNames_[4] = chosen.first();
    std::vector<std::string> names;
    for (const QString& name : chosen)
        names.push_back(name.toStdString());
    ui_->Edit4->setText(FieldTextFromBytes(InputNamesFieldText(
        names, ui_->CheckBox4->isChecked(), InMode(), GetText(SettingKey::Folder))));
}

void TForm1::Button6Click() {
    QString folder = ui_->Edit6->text();
    if (!dialogs_->BrowseForFolder(folder))
        return;
    // The full path as chosen, never quoted; an equal text leaves the field alone.
    if (folder != ui_->Edit6->text())
        ui_->Edit6->setText(folder);
}
