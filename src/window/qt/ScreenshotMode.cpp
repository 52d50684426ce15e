#include "ScreenshotMode.h"

#include "Form1Widgets.h"
#include "ProgramFolder.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

// The texts go out as the logic's bytes, names in other encodings included.
void ScreenshotDialogs::ShowMessage(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

void ScreenshotDialogs::ShowError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

void ScheduleScreenshot(TForm1& form, const QString& pngPath) {
    QTimer::singleShot(0, &form, [&form, pngPath] {
        // Start-up leaves ProgramFolder empty only when it is ending the program.
        if (ProgramFolder.empty())
            return;
        form.Controls().Button7->click();
        // The status bar lays out its panels for their new texts before the picture.
        QCoreApplication::processEvents();
        const bool saved = form.grab().save(pngPath, "PNG");
        if (!saved)
            std::fprintf(stderr, "cannot write %s\n", pngPath.toUtf8().constData());
        QCoreApplication::exit(saved ? 0 : 1);
    });
}
