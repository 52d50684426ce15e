// The end of a run told: screen readers hear the run panel's text, and a long run that ends
// in the background shows a desktop notification and flags the window's taskbar entry. When
// to tell is the logic's (WindowLogicNotify.cpp).
#include "DesktopNotifier.h"
#include "PanelAccessible.h"
#include "Unit1.h"

#include <QApplication>
#include <QLabel>

bool TForm1::WindowActive() {
    return isActiveWindow();
}

void TForm1::AnnounceRunEnd(const std::string& text) {
    static_cast<void>(text); // the panel holds it already
    AnnouncePanel(*runPanel_);
}

DesktopNotifier& TForm1::Notifier() {
    if (!notifier_) {
        notifier_ = new DesktopNotifier(this);
        connect(notifier_, &DesktopNotifier::Clicked, this, &TForm1::BringForward);
    }
    return *notifier_;
}

void TForm1::NotifyRunEnd(const std::string& text) {
    Notifier().Show(QString::fromStdString(text));
    // Until the window is activated; nothing where the desktop has no such flag.
    QApplication::alert(this);
}

void TForm1::BringForward() {
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}
