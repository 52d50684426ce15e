#pragma once
// The window "実行履歴" on Qt: the controls of HistoryWindowTable() over the history
// window's logic, the runs in a virtual table (only the rows in sight are read), and each
// output or comparison in a read-only large-text view of its own. Non-modal; closing hides it.
#include "HistoryWindowControls.h"
#include "HistoryWindowLogic.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QTableView;
class QTimer;

class THistoryModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    THistoryModel(const HistoryWindowLogic& logic, QObject* parent);
    void Reset();
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const HistoryWindowLogic& logic_;
};

class THistoryWindow : public QWidget, public HistoryWindowControls {
    Q_OBJECT

  public:
    // Runs a handler the way the main window runs its own: an exception is shown.
    using Guard = std::function<void(const std::function<void()>&)>;
    THistoryWindow(const std::string& stateFolder, WindowLogicDialogs& dialogs,
                   HistoryWindowLogic::LoadJob loadJob, Guard guard, QWidget* parent);
    ~THistoryWindow() override;

    // Shows the window (reading the history anew), or raises it when shown.
    void ShowAndRaise();
    HistoryWindowLogic& Logic() { return *logic_; }
    QTableView* Table() const { return table_; }

    // HistoryWindowControls
    std::string ControlText(const std::string& name) override;
    void SetControlText(const std::string& name, const std::string& text) override;
    int ChoiceIndex(const std::string& name) override;
    void SetEnabled(const std::string& name, bool enabled) override;
    void RowsChanged() override;
    std::vector<std::size_t> SelectedRows() override;
    void ShowText(const std::string& title, std::shared_ptr<OutputCapture> text,
                  std::function<void()> closed) override;
    void SetTimer(bool on) override;
    void CloseWindow() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build();
    void Run(void (HistoryWindowLogic::*handler)());

    Guard guard_;
    std::unique_ptr<HistoryWindowLogic> logic_;
    THistoryModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QTimer* timer_ = nullptr;
    std::map<std::string, QWidget*> controls_;
    bool closing_ = false;
};
