/*
 * Records each named control's place at construction as its described place. Every later resize of
 * the scroll area's viewport reaches eventFilter, which calls Apply. Apply grows the content by
 * whatever the viewport exceeds the described size and moves each control's edges by their shares
 * of that excess.
 */
#include "GrowingLayout.h"

#include <QEvent>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <cmath>

GrowingLayout::GrowingLayout(QScrollArea* area, QSize designSize,
                             const std::vector<Anchor>& anchors)
    : QObject(area), area_(area), designSize_(designSize) {
    QWidget* content = area_->widget();
    for (const Anchor& anchor : anchors) {
        // A name with no matching child is skipped, and no control is placed for it.
        if (auto* control = content->findChild<QWidget*>(QString::fromLatin1(anchor.Name)))
            placed_.push_back({control, control->geometry(), anchor});
    }
    area_->viewport()->installEventFilter(this);
}

namespace {

int Share(double share, int extra) {
    return static_cast<int>(std::lround(share * extra));
}

} // namespace

void GrowingLayout::Apply() {
    // Qt gives the viewport's size as if no scroll bar were shown, so a bar's width does not count
    // against the growth.
    const QSize viewport = area_->maximumViewportSize();
    // A viewport smaller than the description gives no extra, so the content keeps its described
    // size and the area scrolls.
    const int extraWidth = std::max(0, viewport.width() - designSize_.width());
    const int extraHeight = std::max(0, viewport.height() - designSize_.height());
    area_->widget()->resize(designSize_.width() + extraWidth, designSize_.height() + extraHeight);
    for (const Placed& placed : placed_) {
        const Anchor& rule = placed.Rule;
        // Edges are rounded, not lengths, so that controls sharing a height meet exactly.
        const int left = placed.Design.left() + Share(rule.MoveX, extraWidth);
        const int top = placed.Design.top() + Share(rule.MoveY, extraHeight);
        // Example: design width 600 and a viewport 900 wide give 300 extra. A control at left 400,
        // width 100, with MoveX and GrowWidth a third each, gets left 400+100=500 and right
        // 500+lround(2/3·300)=700, so width 200.
        const int right = placed.Design.left() + placed.Design.width() +
                          Share(rule.MoveX + rule.GrowWidth, extraWidth);
        const int bottom = placed.Design.top() + placed.Design.height() +
                           Share(rule.MoveY + rule.GrowHeight, extraHeight);
        placed.Control->setGeometry(left, top, right - left, bottom - top);
    }
}

bool GrowingLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_->viewport() && event->type() == QEvent::Resize)
        Apply();
    // The event still goes on to the viewport.
    return QObject::eventFilter(watched, event);
}
