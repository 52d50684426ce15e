// The program entry: the application object, the main window, the hidden About box,
// then the event loop.
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/velbrask/velbrask.png")));

    TForm1 form(std::vector<std::string>(argv, argv + argc));
    AboutBox = new TAboutBox;
    form.show();
    const int status = application.exec();
    delete AboutBox;
    return status;
}
