#pragma once
// The window "実行履歴" as its logic (HistoryWindowLogic) sees it; each front end
// implements it over its own controls, built from HistoryWindowDescription.h. Texts are
// bytes, converted at the front end's edge.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class OutputCapture;

class HistoryWindowControls {
  public:
    virtual ~HistoryWindowControls() = default;
    // An edit's text.
    virtual std::string ControlText(const std::string& name) = 0;
    // An edit's or label's text; an edit raises no change event for it.
    virtual void SetControlText(const std::string& name, const std::string& text) = 0;
    // The chosen item of a choice, from 0.
    virtual int ChoiceIndex(const std::string& name) = 0;
    virtual void SetEnabled(const std::string& name, bool enabled) = 0;
    // The list shows the logic's RowCount() rows anew (their cells from CellText), none
    // selected. A virtual list reads only the rows in sight.
    virtual void RowsChanged() = 0;
    // The selected rows, in ascending order.
    virtual std::vector<std::size_t> SelectedRows() = 0;
    // A read-only, searchable view of `text` in a window of its own titled `title`;
    // `closed` is called once when that window closes.
    virtual void ShowText(const std::string& title, std::shared_ptr<OutputCapture> text,
                          std::function<void()> closed) = 0;
    // While on, the window calls the logic's Timer about every 50 ms.
    virtual void SetTimer(bool on) = 0;
    // Hides the window.
    virtual void CloseWindow() = 0;
};
