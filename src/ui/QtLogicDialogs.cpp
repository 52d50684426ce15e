/*
 * Adapts the logic's dialog calls, which use std::string bytes, to the window dialogs in dialogs_,
 * which use QString, converting values going in and the file and folder answers coming out.
 */
#include "QtLogicDialogs.h"

#include "FieldText.h"

// Messages may carry field texts (the command preview): shown as the fields show them.
void QtLogicDialogs::ShowMessage(const std::string& text) {
    dialogs_->ShowMessage(FieldTextFromBytes(text));
}

void QtLogicDialogs::ShowError(const std::string& text) {
    // Errors are decoded as plain UTF-8, not as field text as messages are.
    dialogs_->ShowError(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool QtLogicDialogs::ConfirmExit() {
    return dialogs_->ConfirmExit();
}

bool QtLogicDialogs::RunFileDialog(const FileDialogSpec& spec, std::vector<std::string>& chosen) {
    // Every field of the spec is copied across; the string fields pass through fromStdString,
    // which reads them as UTF-8.
    FileDialogRequest request;
    request.Title = QString::fromStdString(spec.Title);
    request.Filter = QString::fromStdString(spec.Filter);
    request.DefaultSuffix = QString::fromStdString(spec.DefaultSuffix);
    request.FileName = QString::fromStdString(spec.FileName);
    request.Multiple = spec.Multiple;
    request.Save = spec.Save;
    request.AcceptMissing = spec.AcceptMissing;
    request.Programs = spec.Programs;
    request.Folder = QString::fromStdString(spec.Folder);
    QStringList names;
    if (!dialogs_->RunFileDialog(request, names))
        return false;
    // The result list is replaced only on acceptance; on cancel, chosen keeps its previous
    // contents.
    chosen.clear();
    for (const QString& name : names)
        chosen.push_back(name.toStdString());
    return true;
}

// The folder is field text both ways: what was loaded and not edited goes byte for byte.
bool QtLogicDialogs::BrowseForFolder(std::string& folder) {
    QString text = FieldTextFromBytes(folder);
    if (!dialogs_->BrowseForFolder(text))
        return false;
    folder = FieldTextToBytes(text);
    return true;
}

void QtLogicDialogs::ShowHelp(const std::string& helpFile) {
    dialogs_->ShowHelp(QString::fromStdString(helpFile));
}

void QtLogicDialogs::ShowAbout() {
    dialogs_->ShowAbout();
}
