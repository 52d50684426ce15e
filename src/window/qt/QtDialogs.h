#pragma once
// The window logic's modal boxes and dialogs with Qt's: the tool's message boxes, the exit
// question, Qt's own file and folder dialogs, the help viewer and the About box. The
// logic's texts are bytes; messages and folders are shown as the window's fields show
// them (FieldText.h), so that names in other encodings come back byte for byte.
#include "WindowLogicDialogs.h"

class QWidget;

class QtDialogs : public WindowLogicDialogs {
  public:
    // `owner` (may be null) keeps the boxes above it and holds the help viewer and the
    // About box.
    explicit QtDialogs(QWidget* owner) : owner_(owner) {}

    // QtDialogs.cpp: the boxes, the folder chooser, help and About.
    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& text) override;
    bool ConfirmExit() override;
    bool Confirm(const std::string& text) override;
    bool BrowseForFolder(std::string& folder) override;
    void ShowHelp(const std::string& helpFile) override;
    void ShowAbout() override;
    bool EditJobEnvironment(JobEnvironmentChoice& choice) override;

    // QtFileDialog.cpp: the file choosers.
    bool RunFileDialog(const FileChoice& choice, std::vector<std::string>& chosen) override;

  private:
    QWidget* owner_;
};
