#pragma once
// Showing the program at work where there is no display: the window with its job run,
// rendered to a PNG file (VELBRASK_SCREENSHOT names it).
#include "WindowLogicDialogs.h"

#include <QString>

class TForm1;

// Answers every box at once, writing its text to standard output (errors to standard
// error); dialogs are cancelled.
class ScreenshotDialogs : public WindowLogicDialogs {
  public:
    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& text) override;
    bool ConfirmExit() override { return true; }
    bool Confirm(const std::string&) override { return false; }
    bool RunFileDialog(const FileChoice&, std::vector<std::string>&) override { return false; }
    bool BrowseForFolder(std::string&) override { return false; }
    void ShowHelp(const std::string&) override {}
    void ShowAbout() override {}
    bool EditJobEnvironment(JobEnvironmentChoice&) override { return false; }
};

// Once the event loop runs: presses Execute, renders the window to `pngPath` and ends
// the application (exit status 1 when the file could not be written).
void ScheduleScreenshot(TForm1& form, const QString& pngPath);
