#pragma once
// Showing the program at work where there is no display: the window with its job run,
// rendered to a PNG file (VELBRASK_SCREENSHOT names it).
#include "WindowDialogs.h"

class TForm1;

// Answers every box at once, writing its text to standard output (errors to standard
// error); dialogs are cancelled.
class ScreenshotDialogs : public WindowDialogs {
  public:
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    bool ConfirmExit() override { return true; }
    bool RunFileDialog(const FileDialogRequest&, QStringList&) override { return false; }
    bool BrowseForFolder(QString&) override { return false; }
    void ShowHelp(const QString&) override {}
    void ShowAbout() override {}
};

// Once the event loop runs: presses Execute, renders the window to `pngPath` and ends
// the application (exit status 1 when the file could not be written).
void ScheduleScreenshot(TForm1& form, const QString& pngPath);
