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

    int ItemIndex() const;
    // Any value is brought to -1 ... item count - 1; -1 clears the selection.
    void SetItemIndex(long long value);

  signals:
    void Click();

  private:
    void UpdateTabStop();

    QButtonGroup* group_;
};
