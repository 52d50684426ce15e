#pragma once
// Lets the window's content grow with the window by the anchors of ContentGrowth.h. A
// smaller window keeps the described layout and scrolls.
#include "ContentGrowth.h"

#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QScrollArea;
class QWidget;

class GrowingLayout : public QObject {
  public:
    // `area`'s content widget holds the controls named in `anchors`, which stand at
    // their described places now; `designSize` is the described size of the content.
    GrowingLayout(QScrollArea* area, QSize designSize, const std::vector<GrowthAnchor>& anchors);

    // Places the content and its controls for the area's present size.
    void Apply();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Placed {
        QWidget* Control;
        QRect Design;
        GrowthAnchor Rule;
    };
    QScrollArea* area_;
    QSize designSize_;
    std::vector<Placed> placed_;
};
