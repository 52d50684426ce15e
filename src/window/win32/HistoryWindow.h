#pragma once
// The window "実行履歴" on Windows: the controls of HistoryWindowTable() over the history
// window's logic, the runs in an owner-data list view (only the rows in sight are asked
// for), each output or comparison in a read-only BigTextView window of its own. Owned by
// the main window; closing it only hides it.
#include "HistoryWindowControls.h"
#include "HistoryWindowLogic.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

class HistoryWindow : public HistoryWindowControls {
  public:
    // Runs a handler the way the main window runs its own: an exception is shown.
    using Guard = std::function<void(const std::function<void()>&)>;
    HistoryWindow(const std::string& stateFolder, WindowLogicDialogs& dialogs,
                  HistoryWindowLogic::LoadJob loadJob, Guard guard, HWND owner);
    ~HistoryWindow() override;
    HistoryWindow(const HistoryWindow&) = delete;
    HistoryWindow& operator=(const HistoryWindow&) = delete;

    // Shows the window (reading the history anew), or brings it to the front.
    void ShowAndRaise();
    HWND Handle() const { return window_; }
    HWND Control(const std::string& name) const;
    HistoryWindowLogic& Logic() { return *logic_; }
    // The window's keys (Tab between controls, Esc, Enter and Delete in the list), for the
    // application's message loop: true when the message was taken.
    bool PreTranslateMessage(MSG& message);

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

  private:
    static constexpr UINT_PTR kCompareTimerId = 1;
    static constexpr int kFirstControlId = 100;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(const NMHDR& header);
    void Build();
    void Run(void (HistoryWindowLogic::*handler)());

    Guard guard_;
    std::unique_ptr<HistoryWindowLogic> logic_;
    HWND window_ = nullptr;
    HWND list_ = nullptr;
    std::map<std::string, HWND> controls_;
    std::string givenText_; // the cell text last given to the list
};
