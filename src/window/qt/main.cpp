// The program entry: the application object, the main window, the hidden About box,
// then the event loop.
#include "ScreenshotMode.h"
#include "Startup.h"
#include "ToolkitTranslations.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const UsageText =
    "Usage: velbrask [JOB.ini]\n"
    "Opens the window that runs a console program and shows its output.\n"
    "\n"
    "  JOB.ini    a settings file to load before the window appears; the focus is then\n"
    "             on 実行, so Enter runs the job. A name without \"/\" is the file in\n"
    "             the current directory when there is one, else the program's own\n"
    "             folder's.\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "A relative working folder (カレントフォルダ) is taken against the folder velbrask\n"
    "was started in. An empty one is velbrask's own folder, or, installed where that\n"
    "folder cannot be written, the folder velbrask was started in.\n";

// --help and --version, given alone, print and start no window. Any other argument is
// a settings file's name.
bool PrintRequestedText(int argc, char** argv) {
    const std::vector<std::string> counted = CountedArguments(argc, argv);
    if (counted.size() != 1)
        return false;
    if (counted.front() == "--help") {
        std::fputs(UsageText, stdout);
        return true;
    }
    if (counted.front() == "--version") {
        std::printf("%s %s\n", ProductName, VELBRASK_VERSION);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (PrintRequestedText(argc, argv))
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    QApplication application(argc, argv);
    InstallToolkitTranslations(application);
    const QString screenshot = qEnvironmentVariable("VELBRASK_SCREENSHOT");
    std::unique_ptr<ScreenshotDialogs> answering;
    if (!screenshot.isEmpty())
        answering = std::make_unique<ScreenshotDialogs>();

    TForm1 form(std::vector<std::string>(argv, argv + argc), answering.get());
    application.setWindowIcon(form.windowIcon());
    AboutBox = new TAboutBox;
    form.show();
    if (!screenshot.isEmpty())
        ScheduleScreenshot(form, screenshot);
    const int status = application.exec();
    delete AboutBox;
    return status;
}
