#include "WindowLook.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

void InstallFontStandIn() {
    // VL PGothic draws U+005C as a backslash; IPAPGothic, kept as the second choice,
    // draws it as a yen sign, which would make every Linux path look wrong.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("VL PGothic"), QStringLiteral("IPAPGothic")});
}

void CentreOnScreen(QWidget* window) {
    if (QScreen* screen = window->screen()) {
        const QRect frame = window->frameGeometry();
        window->move(screen->availableGeometry().center() -
                     QPoint(frame.width() / 2, frame.height() / 2));
    }
}

namespace {

QScreen* ScreenFor(QWidget* window) {
    QScreen* screen = window->screen();
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

void FitAndCentre(QWidget* window) {
    QScreen* screen = ScreenFor(window);
    if (screen == nullptr)
        return;
    const QRect usable = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    const QSize fitted = window->size().boundedTo(usable.size().shrunkBy(margins));
    if (fitted != window->size())
        window->resize(fitted);
    const QSize outer = fitted.grownBy(margins);
    QPoint corner = usable.center() - QPoint(outer.width() / 2, outer.height() / 2);
    // The top left corner last, so that the title bar wins where nothing else fits.
    corner.setX(std::max(usable.left(), std::min(corner.x(), usable.right() + 1 - outer.width())));
    corner.setY(std::max(usable.top(), std::min(corner.y(), usable.bottom() + 1 - outer.height())));
    window->move(corner);
}

// Places the window again once it is shown and its frame is known.
class PlaceWhenShown : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            window->removeEventFilter(this);
            deleteLater();
            // After the events of the showing, by when the desktop has framed it.
            QTimer::singleShot(0, window, [window] { FitAndCentre(window); });
        }
        return false;
    }
};

} // namespace

void PlaceOnScreen(QWidget* window) {
    FitAndCentre(window);
    if (!window->isVisible())
        window->installEventFilter(new PlaceWhenShown(window));
}
