#pragma once
// The window "実行履歴", written once for every front end: the runs of the history
// (RunHistory.h) newest first, filtered by text and by how they ended; for the chosen run
// 再実行 and 読込 (through the main window's own load), its outputs in a read-only view,
// 比較 of two runs' output in the background, 削除, and the history's limits. It reaches
// the window only through HistoryWindowControls and the main window's dialogs.
#include "HistoryRows.h"
#include "HistoryWindowControls.h"
#include "LineDiff.h"
#include "RunHistory.h"
#include "WindowLogicDialogs.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class HistoryWindowLogic {
  public:
    // Loads a run's settings file and standard-input text into the main window, and
    // executes the job there when `execute` says so (WindowLogic::LoadJobFromHistory).
    using LoadJob = std::function<void(const std::string& settingsFile,
                                       const std::string& inputFile, bool execute)>;

    HistoryWindowLogic(std::string stateFolder, HistoryWindowControls& controls,
                       WindowLogicDialogs& dialogs, LoadJob loadJob);
    // A comparison still running is cancelled and waited for.
    ~HistoryWindowLogic();
    HistoryWindowLogic(const HistoryWindowLogic&) = delete;
    HistoryWindowLogic& operator=(const HistoryWindowLogic&) = delete;

    // The window is shown: the history and its limits read anew.
    void Shown();
    // The history changed (a run of the main window ended): read anew, the filter kept.
    void Refresh();

    // Handlers of the window's events (HistoryWindowDescription.cpp wires them).
    void FilterChange();    // FilterEdit's text or KindChoice's item
    void SelectionChange(); // RunList: the buttons follow what is selected
    void RerunClick();      // the chosen run loaded and executed
    void LoadClick();       // the chosen run loaded (also Enter in the list)
    void OutputClick();     // the chosen run's standard output
    void ErrorClick();      // the chosen run's standard error
    void CompareClick();    // two chosen runs' output or error (CompareChoice)
    void DeleteClick();     // the chosen runs removed, after a question (also Delete)
    void ApplyClick();      // the limits written and applied at once
    void CloseClick();      // also Esc: a running comparison is cancelled
    void Timer();           // while a comparison runs: its end

    // The rows the list shows, newest first.
    std::size_t RowCount() const { return rows_.size(); }
    const HistoryEntry& RowEntry(std::size_t row) const;
    std::string CellText(std::size_t row, std::size_t column) const;
    // Whether a comparison runs in the background.
    bool Comparing() const { return comparing_; }

  private:
    void ApplyFilter();
    void ShowStatus();
    void ShowStream(bool error);
    void LoadChosen(bool execute);
    // The one selected run, or nullptr after saying that one must be chosen.
    const HistoryEntry* ChosenRun();
    void CancelCompare();
    std::string CompareResultFile(std::uint64_t left, std::uint64_t right);

    std::string stateFolder_;
    HistoryWindowControls& controls_;
    WindowLogicDialogs& dialogs_;
    LoadJob loadJob_;
    HistoryListing listing_;
    std::vector<std::size_t> rows_; // entries of listing_ the filter keeps

    // The comparison in the background: its thread, the flag that stops it, and what it
    // tells once done.
    std::thread compare_;
    std::atomic<bool> cancelCompare_{false};
    std::atomic<bool> compareDone_{false};
    bool comparing_ = false;
    LineDiffResult compareResult_;
    std::string compareFile_;
    std::string compareTitle_;
    unsigned compareCount_ = 0;
};
