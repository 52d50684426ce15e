#include "WindowLook.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOption>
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

// The application's style with two changes for the text boxes: a box with the focus draws
// its frame in the highlight colour, as the style does for a single-line field, and a
// scroll bar as short as the described 65 pixel boxes' still has room for its thumb.
class TextBoxStyle : public QProxyStyle {
  public:
    TextBoxStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_Frame || !(option->state & State_HasFocus))
            return;
        painter->save();
        painter->setPen(option->palette.color(QPalette::Highlight).darker(125));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_ScrollBarSliderMin ? std::min(value, kShortestThumb) : value;
    }

  private:
    static constexpr int kShortestThumb = 8;
};

QScreen* ScreenFor(QWidget* window) {
    QScreen* screen = window->screen();
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// The width of the frame the desktop put around the window on each side; none while it
// has not framed it (or never does).
QMargins FrameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

void FitAndCentre(QWidget* window) {
    QScreen* screen = ScreenFor(window);
    if (screen == nullptr)
        return;
    const QRect usable = screen->availableGeometry();
    const QMargins margins = FrameMargins(window);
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

// Places the window again once it is shown and its frame is known. A desktop frames a
// window some time after showing it and then moves it into the frame, so each move or
// resize looks again at the frame until one has come: only a new frame moves the window,
// never the user's moves.
class PlaceWhenShown : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        if (type == QEvent::Show ||
            ((type == QEvent::Move || type == QEvent::Resize) && window->isVisible())) {
            // After the events of the showing or the framing.
            QTimer::singleShot(0, this, [this, window] { Refit(window); });
        }
        return false;
    }

  private:
    void Refit(QWidget* window) {
        const QMargins margins = FrameMargins(window);
        if (placed_ && margins == margins_)
            return;
        placed_ = true;
        margins_ = margins;
        FitAndCentre(window);
        if (!margins.isNull()) {
            window->removeEventFilter(this);
            deleteLater();
        }
    }

    bool placed_ = false;
    QMargins margins_;
};

} // namespace

void PlaceOnScreen(QWidget* window) {
    FitAndCentre(window);
    if (!window->isVisible())
        window->installEventFilter(new PlaceWhenShown(window));
}

void StyleTextBox(QAbstractScrollArea* box) {
    auto* style = new TextBoxStyle;
    style->setParent(box);
    box->setStyle(style);
    // A widget's style is not handed down to its children.
    box->verticalScrollBar()->setStyle(style);
    box->horizontalScrollBar()->setStyle(style);
}

QColor FindHighlightColour() {
    return QColor(255, 225, 90);
}
