/*
 * Grows a scroll area's content with its viewport. The constructor records each anchored control's
 * described rectangle, and each viewport resize runs Apply, which adds the viewport's surplus over
 * the design size to the content and hands it to GrownRect for each control.
 */
#include "GrowingLayout.h"

#include <QEvent>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

GrowingLayout::GrowingLayout(QScrollArea* area, QSize designSize,
                             const std::vector<GrowthAnchor>& anchors)
    : QObject(area), area_(area), designSize_(designSize) {
    QWidget* content = area_->widget();
    for (const GrowthAnchor& anchor : anchors) {
        // Names not found among the content's children are skipped.
        if (auto* control = content->findChild<QWidget*>(QString::fromLatin1(anchor.Name)))
            placed_.push_back({control, control->geometry(), anchor});
    }
    area_->viewport()->installEventFilter(this);
}

void GrowingLayout::Apply() {
    const QSize viewport = area_->maximumViewportSize();
    // Clamped at zero: a viewport 900 wide over a design of 800 gives 100 extra, while one 700
    // wide gives 0, so the content keeps its design size and scrolls.
    const int extraWidth = std::max(0, viewport.width() - designSize_.width());
    const int extraHeight = std::max(0, viewport.height() - designSize_.height());
    area_->widget()->resize(designSize_.width() + extraWidth, designSize_.height() + extraHeight);
    for (const Placed& placed : placed_) {
        const QRect& design = placed.Design;
        const ControlRect grown =
            GrownRect({design.left(), design.top(), design.width(), design.height()}, placed.Rule,
                      extraWidth, extraHeight);
        placed.Control->setGeometry(grown.Left, grown.Top, grown.Width, grown.Height);
    }
}

bool GrowingLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_->viewport() && event->type() == QEvent::Resize)
        Apply();
    return QObject::eventFilter(watched, event);
}
