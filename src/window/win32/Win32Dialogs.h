#pragma once
// The window logic's modal boxes and dialogs with the platform's own: MessageBoxA, the
// common file dialogs, the shell's folder browser, the About box and the help. Texts are
// bytes in the ANSI code page.
#include "WindowLogicDialogs.h"

#include <windows.h>

class Win32Dialogs : public WindowLogicDialogs {
  public:
    // The main window owns every box and dialog; it is set once the window exists.
    void SetOwner(HWND owner) { owner_ = owner; }

    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& text) override;
    bool ConfirmExit() override;
    bool Confirm(const std::string& text) override;
    bool RunFileDialog(const FileChoice& choice, std::vector<std::string>& chosen) override;
    bool BrowseForFolder(std::string& folder) override;
    void ShowHelp(const std::string& helpFile) override;
    void ShowAbout() override;
    bool EditJobEnvironment(JobEnvironmentChoice& choice) override;

  private:
    HWND owner_ = nullptr;
};
