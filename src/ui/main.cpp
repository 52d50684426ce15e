// The program entry: the application object, the main window, the hidden About box,
// then the event loop.
#include "ScreenshotMode.h"
#include "ToolkitTranslations.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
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
