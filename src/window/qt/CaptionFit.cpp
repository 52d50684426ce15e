/*
 * Measures the width a control's caption needs, adding the style's indicator, spacing or frame
 * according to the control's kind. The control is widened only when its width is smaller than
 * that; kinds not listed measure 0 and are never resized.
 */
#include "CaptionFit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace {

int TextWidth(const QWidget& control, const QString& text) {
    // Every '&' is taken out before measuring, since Qt uses it to mark a shortcut letter.
    return control.fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&')));
}

// The width the control needs for its caption with the style's own parts around it.
int NeededWidth(QWidget& control) {
    if (auto* label = qobject_cast<QLabel*>(&control))
        return TextWidth(control, label->text()) + 2 * label->margin();
    if (auto* check = qobject_cast<QCheckBox*>(&control)) {
        const QStyle* style = control.style();
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &control) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &control) +
               TextWidth(control, check->text()) + 2;
    }
    if (auto* button = qobject_cast<QPushButton*>(&control)) {
        const int frame =
            control.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &control);
        return TextWidth(control, button->text()) + 2 * frame;
    }
    if (auto* group = qobject_cast<QGroupBox*>(&control))
        return TextWidth(control, group->title()) + 16;
    return 0;
}

} // namespace

void WidenToFitCaption(QWidget& control) {
    const int needed = NeededWidth(control);
    // Only the width changes; the height stays as it is.
    if (needed > control.width())
        control.resize(needed, control.height());
}
