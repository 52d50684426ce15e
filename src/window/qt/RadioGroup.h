#pragma once
// A radio group: a group box whose radio items form one exclusive set with an
// ItemIndex of -1 (none selected), 0 or 1. Click is emitted when an item becomes
// selected, by the user or by SetItemIndex; not when the selected item is clicked
// again, and not when the selection is cleared.
#include <QGroupBox>

class QAbstractButton;
class QButtonGroup;

class TRadioGroup : public QGroupBox {
    Q_OBJECT

  public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    // Takes the radio buttons among the children, in creation order, as items 0, 1, ...
    // Called once the window description has built them.
    void CollectItems();

    // Where the frame is drawn: from the middle of the title down to the bottom edge,
    // the title standing in a gap of its top line.
    QRect FrameRect() const;
    // The band below the title and inside the frame that the items share, one row each.
    QRect ItemsRect() const;

    int ItemIndex() const;
    // Any value is brought to -1 ... item count - 1; -1 clears the selection.
    void SetItemIndex(long long value);

  signals:
    void Click();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void UpdateTabStop();
    void LayOutItems();

    QButtonGroup* group_;
};
