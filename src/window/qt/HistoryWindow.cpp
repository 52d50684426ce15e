/*
 * Builds the history window from HistoryWindowTable(): each described control is made, placed and
 * kept under its name in controls_, and its signal runs its handler on the logic through Run,
 * which wraps the call in the guard. The logic in turn drives the window through the
 * HistoryWindowControls overrides, which look controls up by name. The table reads its cells from
 * the logic through THistoryModel only as they are painted, and RowsChanged resets that model to
 * read it all again. A 50 ms timer, switched by the logic, runs its Timer handler.
 */
#include "HistoryWindow.h"

#include "HistoryWindowDescription.h"
#include "LazyTextView.h"
#include "OutputCapture.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Shown(const std::string& bytes) {
    // The bytes are read as UTF-8.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A read-only view of one kept output or comparison; `closed` runs as it goes.
class TTextViewWindow : public QWidget {
  public:
    TTextViewWindow(const std::string& title, std::shared_ptr<OutputCapture> text,
                    std::function<void()> closed, QWidget* parent)
        : QWidget(parent, Qt::Window), closed_(std::move(closed)) {
        setObjectName(QStringLiteral("HistoryText"));
        // Deleted on close, so the destructor, and with it `closed`, runs as soon as the window
        // goes, or when its parent, the history window, goes.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(Shown(title));
        auto* view = new TLazyTextView(this);
        view->setObjectName(QStringLiteral("HistoryTextView"));
        view->SetReadOnly(true);
        view->SetCapture(std::move(text));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        // Esc closes the text window.
        new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
        resize(760, 520);
    }
    ~TTextViewWindow() override {
        if (closed_)
            closed_();
    }

  private:
    std::function<void()> closed_;
};

} // namespace

THistoryModel::THistoryModel(const HistoryWindowLogic& logic, QObject* parent)
    : QAbstractTableModel(parent), logic_(logic) {}

void THistoryModel::Reset() {
    // No row is singled out: the views drop everything and ask the logic again for counts and
    // cells.
    beginResetModel();
    endResetModel();
}

int THistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(logic_.RowCount());
}

int THistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(HistoryListColumns().size());
}

QVariant THistoryModel::data(const QModelIndex& index, int role) const {
    // Only display text is given; other roles get an empty value.
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return Shown(logic_.CellText(static_cast<std::size_t>(index.row()),
                                 static_cast<std::size_t>(index.column())));
}

QVariant THistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    // at() throws for a section past the described columns.
    return QString::fromUtf8(HistoryListColumns().at(static_cast<std::size_t>(section)).Title);
}

THistoryWindow::THistoryWindow(const std::string& stateFolder, WindowLogicDialogs& dialogs,
                               HistoryWindowLogic::LoadJob loadJob, Guard guard, QWidget* parent)
    : QWidget(parent, Qt::Window), guard_(std::move(guard)),
      logic_(
          std::make_unique<HistoryWindowLogic>(stateFolder, *this, dialogs, std::move(loadJob))) {
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(QString::fromUtf8(kHistoryWindowCaption));
    // Build runs once logic_ exists, since the model and every handler refer to it.
    Build();
}

THistoryWindow::~THistoryWindow() = default;

void THistoryWindow::Build() {
    setFixedSize(kHistoryClientWidth, kHistoryClientHeight);
    model_ = new THistoryModel(*logic_, this);
    for (const HistoryControlDescription& description : HistoryWindowTable()) {
        QWidget* control = nullptr;
        const auto handler = description.Handler;
        switch (description.Kind) {
        case HistoryControlKind::Label:
            control = new QLabel(QString::fromUtf8(description.Text), this);
            break;
        case HistoryControlKind::Edit: {
            auto* edit = new QLineEdit(this);
            if (handler)
                connect(edit, &QLineEdit::textEdited, this, [this, handler] { Run(handler); });
            control = edit;
            break;
        }
        case HistoryControlKind::Choice: {
            auto* choice = new QComboBox(this);
            // The description's text lists the items between '|': "A|B" gives two items.
            choice->addItems(QString::fromUtf8(description.Text).split(QLatin1Char('|')));
            // currentIndexChanged also fires when the index is set from code.
            if (handler)
                connect(choice, &QComboBox::currentIndexChanged, this,
                        [this, handler] { Run(handler); });
            control = choice;
            break;
        }
        case HistoryControlKind::List: {
            table_ = new QTableView(this);
            table_->setModel(model_);
            table_->setSelectionBehavior(QAbstractItemView::SelectRows);
            table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
            table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
            table_->verticalHeader()->hide();
            // Rows of one height: the table need not measure each row.
            table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            // Example: a font 14 pixels high gives rows of 20.
            table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
            for (std::size_t column = 0; column < HistoryListColumns().size(); ++column)
                table_->setColumnWidth(static_cast<int>(column),
                                       HistoryListColumns()[column].Width);
            // Connected even without a handler; Run ignores a null one.
            connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this, handler] { Run(handler); });
            table_->installEventFilter(this);
            // A double-click loads the run, as Enter does.
            connect(table_, &QTableView::doubleClicked, this,
                    [this] { Run(&HistoryWindowLogic::LoadClick); });
            control = table_;
            break;
        }
        case HistoryControlKind::Button: {
            auto* button = new QPushButton(QString::fromUtf8(description.Text), this);
            connect(button, &QPushButton::clicked, this, [this, handler] { Run(handler); });
            control = button;
            break;
        }
        }
        control->setObjectName(QString::fromUtf8(description.Name));
        control->setGeometry(description.Left, description.Top, description.Width,
                             description.Height);
        // The name keys the lookups of the HistoryWindowControls overrides, which throw through
        // at() for a name not described.
        controls_[description.Name] = control;
    }
    // Esc anywhere in the window runs CloseClick, as the close box does.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this,
                  [this] { Run(&HistoryWindowLogic::CloseClick); });
    timer_ = new QTimer(this);
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, [this] { Run(&HistoryWindowLogic::Timer); });
}

bool THistoryWindow::eventFilter(QObject* watched, QEvent* event) {
    // In the list, Enter takes the chosen run into the main window and Delete removes the
    // chosen runs.
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter and Delete are consumed so the table does not also act on them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Run(&HistoryWindowLogic::LoadClick);
            return true;
        }
        if (key == Qt::Key_Delete) {
            Run(&HistoryWindowLogic::DeleteClick);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void THistoryWindow::Run(void (HistoryWindowLogic::*handler)()) {
    if (handler)
        guard_([this, handler] { (logic_.get()->*handler)(); });
}

void THistoryWindow::ShowAndRaise() {
    // A visible window gets no showEvent from show(), so the history is read here; a hidden one
    // reads it in showEvent.
    if (isVisible())
        Run(&HistoryWindowLogic::Shown);
    show();
    raise();
    activateWindow();
}

void THistoryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Run(&HistoryWindowLogic::Shown);
    // The list takes focus, so Enter and Delete reach the filter at once.
    table_->setFocus();
}

void THistoryWindow::closeEvent(QCloseEvent* event) {
    // The close box: as 閉じる, which cancels a running comparison and hides the window.
    if (!closing_) {
        closing_ = true;
        Run(&HistoryWindowLogic::CloseClick);
        closing_ = false;
    }
    event->accept();
}

std::string THistoryWindow::ControlText(const std::string& name) {
    // Only line edits have a text to read; any other control gives an empty string. toStdString
    // gives UTF-8.
    if (auto* edit = qobject_cast<QLineEdit*>(controls_.at(name)))
        return edit->text().toStdString();
    return {};
}

void THistoryWindow::SetControlText(const std::string& name, const std::string& text) {
    QWidget* control = controls_.at(name);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(Shown(text));
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(Shown(text));
}

int THistoryWindow::ChoiceIndex(const std::string& name) {
    auto* choice = qobject_cast<QComboBox*>(controls_.at(name));
    // No current item (-1) and a control that is not a choice both give 0.
    return choice ? std::max(0, choice->currentIndex()) : 0;
}

void THistoryWindow::SetEnabled(const std::string& name, bool enabled) {
    controls_.at(name)->setEnabled(enabled);
}

void THistoryWindow::RowsChanged() {
    model_->Reset();
}

std::vector<std::size_t> THistoryWindow::SelectedRows() {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(index.row()));
    // Ascending, whatever order the selection model returns the rows in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void THistoryWindow::ShowText(const std::string& title, std::shared_ptr<OutputCapture> text,
                              std::function<void()> closed) {
    // The text window is a child of this window, so it goes with it.
    auto* window = new TTextViewWindow(title, std::move(text), std::move(closed), this);
    window->show();
    window->raise();
}

void THistoryWindow::SetTimer(bool on) {
    if (on)
        timer_->start();
    else
        timer_->stop();
}

void THistoryWindow::CloseWindow() {
    // Hidden, not destroyed: the logic and its history stay for the next ShowAndRaise.
    hide();
}
