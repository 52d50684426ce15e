#pragma once
// The window logic's boxes and dialogs shown through the Qt window's WindowDialogs (the
// real ones, or those a test answers). Byte texts become QString here and back.
#include "WindowDialogs.h"
#include "WindowLogicDialogs.h"

class QtLogicDialogs : public WindowLogicDialogs {
  public:
    // `dialogs` is the window's current WindowDialogs, looked up at each use, since a
    // test may put in another one.
    explicit QtLogicDialogs(WindowDialogs* const& dialogs) : dialogs_(dialogs) {}

    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& text) override;
    bool ConfirmExit() override;
    bool RunFileDialog(const FileChoice& choice, std::vector<std::string>& chosen) override;
    bool BrowseForFolder(std::string& folder) override;
    void ShowHelp(const std::string& helpFile) override;
    void ShowAbout() override;

  private:
    WindowDialogs* const& dialogs_;
};
