#pragma once
// Lets the window's content grow with the window, like anchored controls: at the
// described client size every control stands where the description puts it; in a
// larger window the text fields and boxes widen, the three text boxes share the extra
// height, and the controls at the right follow the right edge. A smaller window keeps
// the described layout and scrolls.
#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QScrollArea;
class QWidget;

class GrowingLayout : public QObject {
  public:
    // How a control follows the growth: each field is the share (0, 1, or a third) of
    // the extra width or height that its left edge, top edge, width or height gains.
    struct Anchor {
        const char* Name;
        double MoveX, MoveY, GrowWidth, GrowHeight;
    };

    // `area`'s content widget holds the controls named in `anchors`, which stand at
    // their described places now; `designSize` is the described size of the content.
    GrowingLayout(QScrollArea* area, QSize designSize, const std::vector<Anchor>& anchors);

    // Places the content and its controls for the area's present size.
    void Apply();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Placed {
        QWidget* Control;
        QRect Design;
        Anchor Rule;
    };
    QScrollArea* area_;
    QSize designSize_;
    std::vector<Placed> placed_;
};
