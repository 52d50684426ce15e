#pragma once
// Every modal box and dialog the main window shows goes through this interface, which
// the window owns; tests give the window one that answers them.
#include <QString>
#include <QStringList>

class QWidget;

struct FileDialogRequest {
    QString Title;              // empty: the platform's default title
    QString Filter;             // pairs "description|pattern|...", the first one selected
    QString DefaultSuffix;      // as listed for the dialog, e.g. "*.exe"; empty for none
    QString FileName;           // the name shown in the name box when it opens
    bool Multiple = false;      // several files at once (input files)
    bool Save = false;          // a save dialog (no question over an existing file)
    bool AcceptMissing = false; // open dialog: typed names need not exist
    bool Programs = false;      // chooses a program to run (the executable chooser)
    QString Folder;             // the folder it opens in; empty: the dialog's own choice
};

class WindowDialogs {
  public:
    virtual ~WindowDialogs() = default;

    // The plain message box: modal, centred, no icon, one "OK" (default), the
    // application title as caption, text wrapped at half the screen's width.
    virtual void ShowMessage(const QString& text) = 0;

    // The default error display: error icon, one "OK", the application title; the
    // caller has already applied the "." rule.
    virtual void ShowError(const QString& text) = 0;

    // "終了しますか？" with caption "確認": true for "OK", false for "キャンセル" or close.
    virtual bool ConfirmExit() = 0;

    // A file dialog; false when cancelled or failed. `chosen` gets the full name(s).
    virtual bool RunFileDialog(const FileDialogRequest& request, QStringList& chosen) = 0;

    // The folder chooser opening on `folder`; true and the chosen folder's full path in
    // `folder` when a real folder was confirmed.
    virtual bool BrowseForFolder(QString& folder) = 0;

    // The help viewer at the contents of `helpFile`; a missing file is the viewer's to
    // report.
    virtual void ShowHelp(const QString& helpFile) = 0;

    // The About box, modally.
    virtual void ShowAbout() = 0;
};
