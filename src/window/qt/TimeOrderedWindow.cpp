/*
 * Shows, in a table, the lines of the run the main window shows, in arrival order.
 * TTimeOrderedModel wraps a TimeOrderedView. On each Follow it ticks the view with the run and
 * tells the table about replaced, grown or changed rows, and it reads a row from the view only
 * when the table asks for its data. TTimeOrderedWindow owns the model, the table and the
 * time-column choice; a timer runs Follow while the window is visible. Ctrl+C copies the selected
 * rows through the view's CopyText.
 */
#include "TimeOrderedWindow.h"

#include "OutputFind.h"
#include "Translate.h"
#include "WindowControls.h"
#include "WindowLogic.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

QString Shown(const std::string& bytes) {
    // The size is passed, so NUL bytes inside the line are kept rather than ending the text.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Standard error's rows: a light red behind the window's own text colour, which stays
// readable on it (dark text on a light theme); on a dark theme a dark red.
QColor ErrorTint(const QPalette& palette) {
    // A Base lightness of 128 (of 255) splits light themes from dark ones.
    return palette.color(QPalette::Base).lightness() >= 128 ? QColor(255, 226, 226)
                                                            : QColor(96, 24, 24);
}

} // namespace

TTimeOrderedModel::TTimeOrderedModel(QObject* parent)
    : QAbstractTableModel(parent), view_(BoxTextEncoding()) {}

// rows_ is what the table was last told, and each change is reported against it. A replaced text,
// or fewer rows than before, resets the model; growth inserts rows after the old last one.
// Example: with rows_ 10, a count of 13 and a change other than None, rows 8 to 9 are reported
// changed, then rows 10 to 12 are inserted.
bool TTimeOrderedModel::Follow(const TimedOutput& shown) {
    const TimeOrderedView::Change change = view_.Tick(shown);
    // Counts above INT32_MAX are capped, since Qt counts rows in int.
    const int count = static_cast<int>(std::min<std::size_t>(view_.RowCount(), INT32_MAX));
    if (change == TimeOrderedView::Change::Replaced || count < rows_) {
        beginResetModel();
        rows_ = count;
        endResetModel();
        return true;
    }
    if (change == TimeOrderedView::Change::None)
        return false;
    // The last rows before may have been unfinished lines that changed.
    if (rows_ > 0) {
        // Two rows back from the end; with rows_ 1, only row 0.
        const int changedFrom = std::max(0, rows_ - 2);
        emit dataChanged(index(changedFrom, 0), index(rows_ - 1, ColumnCount - 1));
    }
    // Rows were refreshed but none added, so false tells the window not to scroll.
    if (count == rows_)
        return false;
    beginInsertRows(QModelIndex(), rows_, count - 1);
    rows_ = count;
    endInsertRows();
    return true;
}

void TTimeOrderedModel::SetTimeColumn(TimeColumn column) {
    // Only the time column's cells are reported changed; the text column is left as it is.
    column_ = column;
    if (rows_ > 0)
        emit dataChanged(index(0, TimeColumnIndex), index(rows_ - 1, TimeColumnIndex));
}

int TTimeOrderedModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TTimeOrderedModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Called only for rows in sight. UserRole gives the row's stream number, BackgroundRole tints
// stream 1, and DisplayRole gives either the time in the chosen form or the line's text.
QVariant TTimeOrderedModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_)
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::BackgroundRole && role != Qt::UserRole)
        return QVariant();
    const TimeOrderedRow row = view_.Row(static_cast<std::size_t>(index.row()));
    if (role == Qt::UserRole)
        return row.Stream;
    // Other streams keep the table's own background.
    if (role == Qt::BackgroundRole)
        return row.Stream == 1 ? QVariant(ErrorTint(QApplication::palette())) : QVariant();
    if (index.column() == TimeColumnIndex)
        return Shown(view_.TimeText(row, column_));
    return Shown(row.Text);
}

QVariant TTimeOrderedModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return section == TimeColumnIndex ? QString::fromUtf8(VT_("時刻"))
                                      : QString::fromUtf8(VT_("出力"));
}

TTimeOrderedWindow::TTimeOrderedWindow(std::function<const TimedOutput&()> shown, QWidget* parent)
    : QWidget(parent, Qt::Window), shown_(std::move(shown)) {
    setObjectName(QStringLiteral("TimeOrderedView"));
    setWindowTitle(QString::fromUtf8(VT_("出力（時刻順）")));
    resize(720, 480);

    timeChoice_ = new QComboBox(this);
    timeChoice_->setObjectName(QStringLiteral("TimeColumn"));
    timeChoice_->addItems({QString::fromUtf8(VT_("時刻なし")),
                           QString::fromUtf8(VT_("経過時間 (ms)")),
                           QString::fromUtf8(VT_("時刻"))});
    auto* choiceLabel = new QLabel(QString::fromUtf8(VT_("時刻欄:")), this);
    choiceLabel->setBuddy(timeChoice_);

    model_ = new TTimeOrderedModel(this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("TimeOrderedRows"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Rows of one height: the table never measures the rows it does not show.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    table_->horizontalHeader()->setSectionResizeMode(TTimeOrderedModel::TimeColumnIndex,
                                                     QHeaderView::Interactive);
    table_->horizontalHeader()->resizeSection(
        TTimeOrderedModel::TimeColumnIndex,
        table_->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00.000 ")) + 12);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Hidden to start with, matching column_'s initial None.
    table_->setColumnHidden(TTimeOrderedModel::TimeColumnIndex, true);

    auto* top = new QHBoxLayout;
    top->addWidget(choiceLabel);
    top->addWidget(timeChoice_);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table_, 1);

    connect(timeChoice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The choice's index is cast straight to TimeColumn, so the items' order has to match the
        // enum's, None first.
        const auto column = static_cast<TimeColumn>(std::clamp(index, 0, 2));
        model_->SetTimeColumn(column);
        table_->setColumnHidden(TTimeOrderedModel::TimeColumnIndex, column == TimeColumn::None);
    });
    // WidgetShortcut makes Ctrl+C act only while the table has focus.
    auto* copyKey = new QShortcut(QKeySequence::Copy, table_);
    copyKey->setContext(Qt::WidgetShortcut);
    connect(copyKey, &QShortcut::activated, this, &TTimeOrderedWindow::CopySelection);

    // Started by showEvent and stopped by hideEvent, so a hidden window reads nothing.
    timer_ = new QTimer(this);
    timer_->setInterval(WindowControls::kTimerMilliseconds);
    connect(timer_, &QTimer::timeout, this, &TTimeOrderedWindow::Follow);
}

void TTimeOrderedWindow::ShowAndRaise() {
    show();
    raise();
    activateWindow();
}

void TTimeOrderedWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // One Follow before the timer starts, so a window shown again catches up at once rather than
    // after one interval.
    Follow();
    timer_->start();
}

void TTimeOrderedWindow::hideEvent(QHideEvent* event) {
    timer_->stop();
    QWidget::hideEvent(event);
}

void TTimeOrderedWindow::Follow() {
    QScrollBar* bar = table_->verticalScrollBar();
    // Read before the model grows: a table that was at its bottom follows the new rows, and one
    // scrolled up stays where it is.
    const bool atEnd = bar->value() == bar->maximum();
    if (model_->Follow(shown_()) && atEnd)
        table_->scrollToBottom();
}

QString TTimeOrderedWindow::SelectedText() const {
    // The set puts the rows in row order, each once, whatever order they were selected in;
    // CopyText joins them with LF.
    std::set<std::size_t> chosen;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        chosen.insert(static_cast<std::size_t>(index.row()));
    const std::string text = model_->View().CopyText(
        std::vector<std::size_t>(chosen.begin(), chosen.end()), model_->ShownTimeColumn(), "\n");
    return Shown(text);
}

void TTimeOrderedWindow::CopySelection() {
    QApplication::clipboard()->setText(SelectedText());
}
