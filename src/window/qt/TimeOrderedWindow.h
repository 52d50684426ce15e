#pragma once
// The window "出力（時刻順）" on Qt: both output streams of the run the main window shows,
// line by line in arrival order (TimeOrderedView), standard error tinted, with a choice of
// time column. A virtual table: only the rows in sight are read. It follows the shown run
// on a timer while it is visible; closing it only hides it.
#include "TimeOrderedView.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>

class QComboBox;
class QTableView;
class QTimer;
struct TimedOutput;

class TTimeOrderedModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { TimeColumnIndex, TextColumnIndex, ColumnCount };

    explicit TTimeOrderedModel(QObject* parent = nullptr);

    // Takes in what arrived of `shown`; true when rows were added.
    bool Follow(const TimedOutput& shown);
    void SetTimeColumn(TimeColumn column);
    TimeColumn ShownTimeColumn() const { return column_; }
    const TimeOrderedView& View() const { return view_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    TimeOrderedView view_;
    TimeColumn column_ = TimeColumn::None;
    int rows_ = 0; // as the table last heard of them
};

class TTimeOrderedWindow : public QWidget {
    Q_OBJECT

  public:
    // `shown` gives the run the main window shows at the moment it is called.
    TTimeOrderedWindow(std::function<const TimedOutput&()> shown, QWidget* parent);

    // Shows the window, or raises it when shown.
    void ShowAndRaise();
    QTableView* Table() const { return table_; }
    QComboBox* TimeChoice() const { return timeChoice_; }
    TTimeOrderedModel* Model() const { return model_; }
    // The selected rows' text, as Ctrl+C puts it on the clipboard.
    QString SelectedText() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void Follow();
    void CopySelection();

    std::function<const TimedOutput&()> shown_;
    TTimeOrderedModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QComboBox* timeChoice_ = nullptr;
    QTimer* timer_ = nullptr;
};
