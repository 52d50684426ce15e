#include "WindowLook.h"

#include <QFont>
#include <QScreen>
#include <QWidget>

void InstallFontStandIn() {
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
}

void CentreOnScreen(QWidget* window) {
    if (QScreen* screen = window->screen()) {
        const QRect frame = window->frameGeometry();
        window->move(screen->availableGeometry().center() -
                     QPoint(frame.width() / 2, frame.height() / 2));
    }
}
