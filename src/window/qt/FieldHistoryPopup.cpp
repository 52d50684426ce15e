/*
 * A frameless popup list that is refilled by each ShowUnder. It is sized to the field's width and
 * at most kVisibleRows rows, and placed just below the field. A click or Enter closes it and emits
 * Taken with the row; Esc or F4 close it without a signal.
 */
#include "FieldHistoryPopup.h"

#include <QKeyEvent>
#include <QLineEdit>

TFieldHistoryPopup::TFieldHistoryPopup(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("FieldHistory"));
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideMiddle);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The row is read first, so the popup can close before Taken is emitted.
        const int chosen = row(item);
        close();
        emit Taken(chosen);
    });
}

void TFieldHistoryPopup::ShowUnder(QLineEdit& field, const QStringList& values) {
    clear();
    addItems(values);
    setCurrentRow(0);
    const int rows = std::min<int>(static_cast<int>(values.size()), kVisibleRows);
    // With no values, rows is 0 and only the frame's height remains.
    const int height = sizeHintForRow(0) * rows + 2 * frameWidth();
    setFixedSize(field.width(), height);
    // A popup is a top-level window, so it is placed in screen coordinates.
    move(field.mapToGlobal(QPoint(0, field.height())));
    show();
    setFocus(Qt::PopupFocusReason);
}

void TFieldHistoryPopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int chosen = currentRow();
        close();
        // currentRow is -1 when no row is current; the popup then closes without Taken.
        if (chosen >= 0)
            emit Taken(chosen);
        return;
    }
    case Qt::Key_Escape:
    case Qt::Key_F4:
        close();
        return;
    default:
        // Every other key, Up and Down included, is handled by the list.
        QListWidget::keyPressEvent(event);
    }
}
