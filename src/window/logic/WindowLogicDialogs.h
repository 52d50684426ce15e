#pragma once
// Every modal box and dialog the window logic shows. Texts and names are bytes (UTF-8 on
// Linux); each front end shows them with its platform's boxes and dialogs.
#include <string>
#include <vector>

struct FileChoice {
    std::string Title;          // empty: the platform's default title
    std::string Filter;         // pairs "description|pattern|...", the first one selected
    std::string DefaultSuffix;  // as listed for the dialog, e.g. "*.exe"; empty for none
    std::string FileName;       // the name shown in the name box when it opens
    bool Multiple = false;      // several files at once (input files)
    bool Save = false;          // a save dialog (no question over an existing file)
    bool AcceptMissing = false; // open dialog: typed names need not exist
    bool Programs = false;      // chooses a program to run (the executable chooser)
    std::string Folder;         // the folder it opens in; empty: the dialog's own choice

    // A save dialog that asks before it replaces an existing file.
    bool ConfirmOverwrite = false;
};

// The texts of the 実行環境... dialog, in and out: the variables to set as "NAME=value"
// lines, the names to remove separated by ";", the time limit in seconds (empty: none),
// and "カラー出力".
struct JobEnvironmentChoice {
    std::string Variables;
    std::string Unset;
    std::string TimeLimit;
    bool Color = false;
};

class WindowLogicDialogs {
  public:
    virtual ~WindowLogicDialogs() = default;

    // The plain message box: modal, centred, no icon, one "OK", the application title.
    virtual void ShowMessage(const std::string& text) = 0;
    // The default error display; the "." rule is already applied.
    virtual void ShowError(const std::string& text) = 0;
    // "終了しますか？" with caption "確認": true for "OK", false for "キャンセル" or close.
    virtual bool ConfirmExit() = 0;
    // A question with "OK" and "キャンセル", captioned "確認": true for "OK".
    virtual bool Confirm(const std::string& text) = 0;
    // A file dialog; false when cancelled or failed. `chosen` gets the full name(s).
    virtual bool RunFileDialog(const FileChoice& choice, std::vector<std::string>& chosen) = 0;
    // The folder chooser opening on `folder`; true and the chosen folder's full path in
    // `folder` when a real folder was confirmed.
    virtual bool BrowseForFolder(std::string& folder) = 0;
    // The help viewer at the contents of `helpFile`.
    virtual void ShowHelp(const std::string& helpFile) = 0;
    // The About box, modally.
    virtual void ShowAbout() = 0;
    // The 実行環境... dialog, modal, showing `choice`: true for "OK" with what the user
    // entered in `choice`, false for "キャンセル" or close.
    virtual bool EditJobEnvironment(JobEnvironmentChoice& choice) = 0;
};
