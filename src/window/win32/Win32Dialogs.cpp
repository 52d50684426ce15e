// The window logic's boxes with the system's message boxes and common file dialogs.
#include "Win32Dialogs.h"

#include "CentredMessageBox.h"
#include "EnvironmentBox.h"
#include "FileDialogText.h"
#include "FolderBrowser.h"
#include "HelpBrowser.h"
#include "Translate.h"
#include "Unit2.h"

#include "Startup.h"

#include <commdlg.h>

namespace {

// The name buffer of a dialog that returns one name, and of one that returns several
// (the folder and every name of the selection must fit).
constexpr std::size_t kSingleNameBuffer = MAX_PATH;
constexpr std::size_t kMultipleNamesBuffer = 65519;

std::string BoxTitle() {
    return ApplicationTitle(ProgramFilePath());
}

} // namespace

void Win32Dialogs::ShowMessage(const std::string& text) {
    CentredMessageBox(owner_, WrapForScreen(owner_, text).c_str(), BoxTitle().c_str(), MB_OK);
}

void Win32Dialogs::ShowError(const std::string& text) {
    CentredMessageBox(owner_, WrapForScreen(owner_, text).c_str(), BoxTitle().c_str(),
                      MB_OK | MB_ICONERROR);
}

bool Win32Dialogs::ConfirmExit() {
    return CentredMessageBox(owner_, WrapForScreen(owner_, VT_("終了しますか？")).c_str(),
                             VT_("確認"), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1) == IDOK;
}

bool Win32Dialogs::Confirm(const std::string& text) {
    return CentredMessageBox(owner_, WrapForScreen(owner_, text).c_str(), VT_("確認"),
                             MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1) == IDOK;
}

bool Win32Dialogs::RunFileDialog(const FileChoice& choice, std::vector<std::string>& chosen) {
    std::string names(choice.Multiple ? kMultipleNamesBuffer : kSingleNameBuffer, '\0');
    const std::string initialName = DialogInitialName(choice.FileName, choice.Folder);
    // A name too long for the buffer is not proposed at all rather than cut short.
    if (initialName.size() < names.size())
        initialName.copy(names.data(), initialName.size());
    const std::string filter = DialogFilterText(choice.Filter);
    const std::string defaultExtension = DialogDefaultExtension(choice.DefaultSuffix);

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = static_cast<DWORD>(names.size());
    dialog.lpstrInitialDir = choice.Folder.empty() ? nullptr : choice.Folder.c_str();
    dialog.lpstrTitle = choice.Title.empty() ? nullptr : choice.Title.c_str();
    dialog.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    // The current directory belongs to Execute and the editor, not to the choosers.
    dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (choice.Multiple)
        dialog.Flags |= OFN_ALLOWMULTISELECT;
    if (!choice.Save && !choice.AcceptMissing)
        dialog.Flags |= OFN_FILEMUSTEXIST;
    if (choice.Save && choice.ConfirmOverwrite)
        dialog.Flags |= OFN_OVERWRITEPROMPT;

    const BOOL confirmed = choice.Save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    if (!confirmed)
        return false;
    std::vector<std::string> result = choice.Multiple
                                          ? DialogSelectedNames(names.data(), names.size())
                                          : std::vector<std::string>{std::string(names.c_str())};
    // A typed name without an extension gets the default one also where the open dialog
    // leaves it off because no such file exists yet; a file of that very name is kept.
    if (!choice.Multiple && !result.empty() &&
        GetFileAttributesA(result.front().c_str()) == INVALID_FILE_ATTRIBUTES)
        result.front() = NameWithDefaultExtension(result.front(), defaultExtension);
    if (result.empty() || result.front().empty())
        return false;
    chosen = std::move(result);
    return true;
}

bool Win32Dialogs::BrowseForFolder(std::string& folder) {
    return ::BrowseForFolder(folder);
}

void Win32Dialogs::ShowHelp(const std::string& helpFile) {
    SystemHelpShell shell(owner_);
    if (ShowHelpFile(helpFile, shell) == HelpShown::NotShown)
        ShowMessage(HelpNotShownMessage(helpFile));
}

void Win32Dialogs::ShowAbout() {
    TAboutBox box;
    box.ShowModal(owner_);
}

bool Win32Dialogs::EditJobEnvironment(JobEnvironmentChoice& choice) {
    return TEnvironmentBox().ShowModal(owner_, choice);
}
