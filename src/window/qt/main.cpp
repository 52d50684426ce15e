// The program entry: the application object, the main window, the hidden About box,
// then the event loop.
#include "InterfaceLanguage.h"
#include "ScreenshotMode.h"
#include "Startup.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The text that --help prints, returned through VT_ as the usage message.
const char* UsageText() {
    return VT_("使い方: velbrask [ジョブ.ini]\n"
               "コンソールプログラムを実行してその出力を表示するウィンドウを開きます。\n"
               "\n"
               "  ジョブ.ini  ウィンドウが現れる前に読み込む設定ファイル。フォーカスは 実行 に\n"
               "              あり、Enter でジョブを実行します。\"/\" のない名前は、カレント\n"
               "              ディレクトリにあればそのファイル、なければプログラムのフォルダの\n"
               "              ファイルです。\n"
               "  --help      この説明を表示します\n"
               "  --version   バージョンを表示します\n"
               "\n"
               "相対パスのカレントフォルダは velbrask を起動したフォルダから取ります。空なら\n"
               "velbrask のフォルダ、そこに書き込めない場所にインストールされていれば\n"
               "velbrask を起動したフォルダです。\n");
}

// --help and --version, given alone, print and start no window. Any other argument is
// a settings file's name.
bool PrintRequestedText(int argc, char** argv) {
    // Only a single counted argument can be a request; with none, or with several, the window
    // starts as usual.
    const std::vector<std::string> counted = CountedArguments(argc, argv);
    if (counted.size() != 1)
        return false;
    if (counted.front() == "--help") {
        std::fputs(UsageText(), stdout);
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
    // The language is set before any text is printed, because --help and --version are answered
    // before the QApplication exists.
    UseLanguage(UserLanguage());
    // Exit status is 1 when the text could not be written out completely, which the flush result
    // and the stream's error flag show.
    if (PrintRequestedText(argc, argv))
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    QApplication application(argc, argv);
    InstallInterfaceLanguage(application, UserLanguage());
    // Only a non-empty VELBRASK_SCREENSHOT makes a ScreenshotDialogs; otherwise the form is handed
    // a null pointer.
    const QString screenshot = qEnvironmentVariable("VELBRASK_SCREENSHOT");
    std::unique_ptr<ScreenshotDialogs> answering;
    if (!screenshot.isEmpty())
        answering = std::make_unique<ScreenshotDialogs>();

    // The form gets a copy of every argument, argv[0] included.
    TForm1 form(std::vector<std::string>(argv, argv + argc), answering.get());
    application.setWindowIcon(form.windowIcon());
    // AboutBox is a global made after the form and deleted once the event loop has returned, while
    // the form is still alive.
    AboutBox = new TAboutBox;
    form.show();
    if (!screenshot.isEmpty())
        ScheduleScreenshot(form, screenshot);
    const int status = application.exec();
    delete AboutBox;
    return status;
}
