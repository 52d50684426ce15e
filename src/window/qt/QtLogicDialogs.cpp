/*
 * Adapts the window logic's byte-string dialog calls to the WindowDialogs interface. Message and
 * folder texts go through the field-text conversion so that other encodings come back byte for
 * byte. Error, help, title and file-name texts are read as UTF-8. dialogs_ refers to the window's
 * own pointer, so each call reaches whichever WindowDialogs is current at that moment.
 */
#include "QtLogicDialogs.h"

#include "FieldText.h"

// Messages may carry field texts (the command preview): shown as the fields show them.
void QtLogicDialogs::ShowMessage(const std::string& text) {
    dialogs_->ShowMessage(FieldTextFromBytes(text));
}

void QtLogicDialogs::ShowError(const std::string& text) {
    dialogs_->ShowError(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool QtLogicDialogs::ConfirmExit() {
    return dialogs_->ConfirmExit();
}

// Copies the FileChoice into a FileDialogRequest field by field, converting each text from UTF-8.
bool QtLogicDialogs::RunFileDialog(const FileChoice& choice, std::vector<std::string>& chosen) {
    FileDialogRequest request;
    request.Title = QString::fromStdString(choice.Title);
    request.Filter = QString::fromStdString(choice.Filter);
    request.DefaultSuffix = QString::fromStdString(choice.DefaultSuffix);
    request.FileName = QString::fromStdString(choice.FileName);
    request.Multiple = choice.Multiple;
    request.Save = choice.Save;
    request.AcceptMissing = choice.AcceptMissing;
    request.Programs = choice.Programs;
    request.Folder = QString::fromStdString(choice.Folder);
    QStringList names;
    if (!dialogs_->RunFileDialog(request, names))
        return false;
    // `chosen` is cleared only on success, so a cancelled dialog leaves the caller's list as it
    // was.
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
