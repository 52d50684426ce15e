#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        UpdateTabStop();
        if (checked)
            emit Click();
    });
}

// The group is one stop in the tab order: its selected item, or its first when none is
// selected. The arrow keys move between the items.
void TRadioGroup::UpdateTabStop() {
    const QList<QAbstractButton*> items = group_->buttons();
    QAbstractButton* stop = group_->checkedButton();
    if (!stop && !items.isEmpty())
        stop = items.front();
    for (QAbstractButton* item : items)
        item->setFocusPolicy(item == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioGroup::CollectItems() {
    const auto items = findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    for (QRadioButton* item : items) {
        if (!group_->buttons().contains(item))
            group_->addButton(item, static_cast<int>(group_->buttons().size()));
    }
    UpdateTabStop();
}

int TRadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void TRadioGroup::SetItemIndex(long long value) {
    const long long last = static_cast<long long>(group_->buttons().size()) - 1;
    const long long index = value < -1 ? -1 : (value > last ? last : value);
    if (index == -1) {
        // An exclusive group never lets its last item go; clearing needs it lifted.
        if (QAbstractButton* checked = group_->checkedButton()) {
            group_->setExclusive(false);
            checked->setChecked(false);
            group_->setExclusive(true);
        }
        return;
    }
    group_->button(static_cast<int>(index))->setChecked(true);
}
