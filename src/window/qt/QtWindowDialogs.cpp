// The plain message box and the default error display.
#include "QtWindowDialogs.h"

#include "MessageBoxes.h"

void QtWindowDialogs::ShowMessage(const QString& text) {
    ShowApplicationMessage(owner_, text, MessageIcon::None);
}

void QtWindowDialogs::ShowError(const QString& text) {
    ShowApplicationMessage(owner_, text, MessageIcon::Error);
}
