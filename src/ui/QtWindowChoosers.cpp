// Placeholder bodies until the window commands are built.
#include "QtWindowDialogs.h"

bool QtWindowDialogs::ConfirmExit() { return true; }
bool QtWindowDialogs::RunFileDialog(const FileDialogRequest&, QStringList&) { return false; }
bool QtWindowDialogs::BrowseForFolder(QString&) { return false; }
void QtWindowDialogs::ShowHelp(const QString&) {}
void QtWindowDialogs::ShowAbout() {}
