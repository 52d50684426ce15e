// The window's commands around the job (load, save, edit the parameter file, exit, the
// command preview, help, About) and its choosers (the four file choosers and the folder
// chooser).
#include "Translate.h"
#include "WindowLogic.h"

#include "ChooserFolder.h"
#include "ChooserRules.h"
#include "CommandLine.h"
#include "EditorCommand.h"
#include "ExecuteJob.h"
#include "ProgramStart.h"
#include "RecentFilesMenu.h"
#include "SettingsFile.h"
#include "Startup.h"

#include <cerrno>
#include <string>
#include <vector>

namespace {

// The dialog components of the window description: title, filter, default extension.
FileChoice OpenDialog(int number) {
    FileChoice choice;
    switch (number) {
    case 1:
        choice.Title = VT_("実行ファイル選択");
        choice.Filter = "*.exe|*.exe|*.com|*.com|*.bat|*.bat|*.*|*.*";
        choice.DefaultSuffix = "*.exe";
        choice.Programs = true;
        break;
    case 2: // Load: no title of its own
        choice.Filter = "*.ini|*.ini";
        choice.DefaultSuffix = "*.ini";
        break;
    case 3:
        choice.Title = VT_("パラメータファイル選択");
        choice.Filter = "*.*|*.*|*.txt|*.txt";
        break;
    case 4:
        choice.Title = VT_("入力ファイル選択");
        choice.Filter = "*.*|*.*|*.txt|*.txt";
        choice.Multiple = true;
        break;
    case 5:
        choice.Title = VT_("出力ファイル選択");
        choice.Filter = "*.*|*.*|*.txt|*.txt";
        break;
    default:
        break;
    }
    // Every chooser takes a typed name of a file that does not exist yet, as Load does:
    // above all, the output file usually does not exist before the run.
    choice.AcceptMissing = true;
    return choice;
}

FileChoice SaveDialog2() {
    FileChoice choice;
    choice.Filter = "*.ini|*.ini";
    choice.DefaultSuffix = "*.ini";
    choice.Save = true;
    return choice;
}

// Runs a settings-file dialog proposing `proposal`; the chosen path, or nothing when it
// was cancelled.
bool ChooseSettingsFile(WindowLogicDialogs& dialogs, FileChoice choice, const std::string& proposal,
                        std::string& path) {
    choice.FileName = proposal;
    std::vector<std::string> chosen;
    if (!dialogs.RunFileDialog(choice, chosen) || chosen.empty())
        return false;
    path = chosen.front();
    return true;
}

} // namespace

// --- Settings files ---

void WindowLogic::Button2Click() {
    // Load proposes the program's settings file every time: beside the program, or in
    // the user's configuration folder when the program's folder cannot be written.
    std::string path;
    if (!ChooseSettingsFile(dialogs_, OpenDialog(2), ProposedSettingsFile(), path))
        return;
    LoadSettingsFile(path);
}

void WindowLogic::LoadSettingsFile(const std::string& path) {
    // The dialog takes typed names of files that do not exist; a mistyped one must not
    // wipe the job.
    if (IsMissingFile(path)) {
        dialogs_.ShowMessage(Substitute(VT_("ファイル %1 がありません"), {path}));
        return;
    }
    ControlsWithEnvironment holder(controls_, environment_);
    ShowSettingsNotice(LoadSettings(path, holder));
    ShowSkippedLines(holder.Skipped);
    settingsFile_ = path;
    RememberSettingsFile(path);
}

void WindowLogic::Button8Click() {
    // Save proposes the file the job came from or was last saved to (the caption's).
    // A file that cannot be written raises EIniFileException, which the handler guard
    // shows; the caption then stays as it was.
    std::string path;
    if (!ChooseSettingsFile(dialogs_, SaveDialog2(),
                            settingsFile_.empty() ? ProposedSettingsFile() : settingsFile_, path))
        return;
    ControlsWithEnvironment holder(controls_, environment_);
    ShowSettingsNotice(SaveSettings(path, holder));
    settingsFile_ = path;
    RememberSettingsFile(path);
}

void WindowLogic::ShowSettingsNotice(const std::string& notice) {
    // An interrupted Save completed first is worth a word; the preview comes back with
    // the next change.
    if (!notice.empty())
        controls_.SetStatusText(notice);
}

// --- The parameter file in the text editor ---

void WindowLogic::Button9Click() {
    // The same folder as Execute enters; the current directory stays changed.
    EnterWorkingFolder(controls_.GetText(SettingKey::Folder));
    const std::string field = controls_.GetText(SettingKey::ParaFile);
    const EditorEnvironment environment = CurrentEditorEnvironment();
    const std::string commandLine = EditorCommandLine(field, environment);
    // No editor at all is reported like an editor that does not exist.
    const int error = commandLine.empty() ? ENOENT : StartDetached(commandLine);
    if (error != 0)
        dialogs_.ShowMessage(Substitute(VT_("実行できません (%1)"), {std::to_string(error)}) +
                             EditorFailureHint(EditorProgram(field, environment)));
}

// --- Exit ---

void WindowLogic::Button10Click() {
    controls_.CloseWindow();
}

// --- Preview, help, About ---

void WindowLogic::StatusBar1DblClick() {
    dialogs_.ShowMessage(ComposePreviewLine(CurrentJob()));
}

void WindowLogic::Help1Click() {
    // The program's path with ".hlp", or the help installed with the program.
    dialogs_.ShowHelp(FindHelpFile(ProgramFilePath()));
}

void WindowLogic::About1Click() {
    dialogs_.ShowAbout();
}

// --- The choosers ---

// One of the three single-name choosers: its dialog, opening beside the field's name,
// then the field text formed from the chosen name (full or relative, quoted when it has
// a blank).
void WindowLogic::RunSingleChooser(int dialog, SettingKey field, SettingKey fullPath) {
    const std::string folderText = controls_.GetText(SettingKey::Folder);
    FileChoice choice = OpenDialog(dialog);
    choice.FileName = openDialogFileNames_[dialog];
    choice.Folder = ChooserStartFolder(controls_.GetText(field), folderText);
    std::vector<std::string> chosen;
    if (!dialogs_.RunFileDialog(choice, chosen) || chosen.empty())
        return;
    openDialogFileNames_[dialog] = chosen.front();
    controls_.SetText(field,
                      SingleNameFieldText(chosen.front(), controls_.GetFlag(fullPath), folderText));
}

void WindowLogic::Button1Click() {
    RunSingleChooser(1, SettingKey::ExeFile, SettingKey::FullPathExeFile);
}

void WindowLogic::Button3Click() {
    RunSingleChooser(3, SettingKey::ParaFile, SettingKey::FullPathParaFile);
}

void WindowLogic::Button5Click() {
    RunSingleChooser(5, SettingKey::OutputFile, SettingKey::FullPathOutputFile);
}

void WindowLogic::Button4Click() {
    FileChoice choice = OpenDialog(4);
    choice.FileName = openDialogFileNames_[4];
    choice.Folder = ChooserStartFolder(controls_.GetText(SettingKey::InputFile),
                                       controls_.GetText(SettingKey::Folder));
    std::vector<std::string> chosen;
    // Cancel leaves the field as it is: it is replaced only after OK.
    if (!dialogs_.RunFileDialog(choice, chosen) || chosen.empty())
        return;
    openDialogFileNames_[4] = chosen.front();
    controls_.SetText(SettingKey::InputFile,
                      InputNamesFieldText(chosen, controls_.GetFlag(SettingKey::FullPathInputFile),
                                          controls_.GetInteger(SettingKey::InMode),
                                          controls_.GetText(SettingKey::Folder)));
}

void WindowLogic::Button6Click() {
    std::string folder = controls_.GetText(SettingKey::Folder);
    if (!dialogs_.BrowseForFolder(folder))
        return;
    // The full path as chosen, never quoted; an equal text leaves the field alone.
    if (folder != controls_.GetText(SettingKey::Folder))
        controls_.SetText(SettingKey::Folder, folder);
}
