#pragma once
// A field's list of remembered values, opened under the field by Alt+Down or F4: as wide
// as the field, ten rows at most in sight (the rest scroll). Up and Down choose, Enter or
// a click takes the chosen value, Esc or a click elsewhere closes it and leaves the field
// as it was. The field itself is never changed here: Taken says which row was chosen.
#include <QListWidget>
#include <QStringList>

class QLineEdit;

class TFieldHistoryPopup : public QListWidget {
    Q_OBJECT

  public:
    explicit TFieldHistoryPopup(QWidget* parent);

    // Shows `values` under `field`, the first one chosen.
    void ShowUnder(QLineEdit& field, const QStringList& values);

    static constexpr int kVisibleRows = 10;

  signals:
    void Taken(int row);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
