#pragma once
// The real boxes and dialogs behind WindowDialogs.
#include "WindowDialogs.h"

class QWidget;

class QtWindowDialogs : public WindowDialogs {
  public:
    explicit QtWindowDialogs(QWidget* owner) : owner_(owner) {}

    // QtWindowDialogs.cpp: the plain message box and the default error display.
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;

    // QtWindowChoosers.cpp: the exit question, the file and folder dialogs, help, About.
    bool ConfirmExit() override;
    bool RunFileDialog(const FileDialogRequest& request, QStringList& chosen) override;
    bool BrowseForFolder(QString& folder) override;
    void ShowHelp(const QString& helpFile) override;
    void ShowAbout() override;

  private:
    QWidget* owner_;
};
