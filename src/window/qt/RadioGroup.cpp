#include "RadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <qdrawutil.h>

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

namespace {
constexpr int kFrameLine = 1;
} // namespace

// The rows are laid out from the title's font, so the items stay inside the frame
// whatever the font's size or the screen's scale: the described 41 pixels are too low for
// a title above the frame and two rows below it.
QRect TRadioGroup::FrameRect() const {
    const int titleHeight = QFontMetrics(font()).height();
    return rect().adjusted(0, titleHeight / 2, 0, 0);
}

QRect TRadioGroup::ItemsRect() const {
    const int titleHeight = QFontMetrics(font()).height();
    const int frame = 2 * kFrameLine; // an etched line is a dark and a light one
    return rect().adjusted(frame + 1, titleHeight, -frame - 1, -frame);
}

void TRadioGroup::LayOutItems() {
    const QList<QAbstractButton*> items = group_->buttons();
    if (items.isEmpty())
        return;
    const QRect band = ItemsRect();
    const int count = static_cast<int>(items.size());
    for (int i = 0; i < count; ++i) {
        const int top = band.top() + band.height() * i / count;
        const int bottom = band.top() + band.height() * (i + 1) / count;
        items[i]->setGeometry(band.left(), top, band.width(), bottom - top);
    }
}

void TRadioGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // An etched frame, drawn here rather than by the style, which would put its top line
    // below a title row that the described height has no room for.
    qDrawShadeRect(&painter, FrameRect(), palette(), true, kFrameLine);

    const QFontMetrics metrics(font());
    const QRect titleRect(6, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
    painter.fillRect(titleRect.intersected(rect()), palette().window());
    style()->drawItemText(&painter, titleRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    LayOutItems();
}

void TRadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        LayOutItems();
}

void TRadioGroup::CollectItems() {
    const auto items = findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    for (QRadioButton* item : items) {
        if (!group_->buttons().contains(item))
            group_->addButton(item, static_cast<int>(group_->buttons().size()));
    }
    UpdateTabStop();
    LayOutItems();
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
