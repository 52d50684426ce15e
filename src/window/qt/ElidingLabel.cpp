/*
 * Paints the label itself so that the text always passes through ShownText. paintEvent uses the
 * same room inside the frame, margins and indent, so what is drawn is exactly what ShownText
 * returns.
 */
#include "ElidingLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

QString ElidingLabel::ShownText() const {
    const int room = contentsRect().width() - 2 * margin() - 2 * indent();
    // Narrow labels with large margins give a negative room, which is clamped to 0.
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, room));
}

void ElidingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room =
        contentsRect().adjusted(margin() + indent(), margin(), -margin() - indent(), -margin());
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), ShownText(), foregroundRole());
}
