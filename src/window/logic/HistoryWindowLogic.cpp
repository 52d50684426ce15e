/*
 * Drives the history window. It lists the recorded runs and filters them into visible rows, then
 * acts on the selected ones: reloading or re-running a job, showing a run's captured output,
 * comparing two runs' outputs, deleting runs and applying the history's limits. listing_ holds the
 * entries read from the state folder, and rows_ maps each visible row to an index in it, so every
 * Refresh rebuilds both and leaves references into the old entries stale. A comparison runs on a
 * worker thread that writes only the result and the done flag. The front end's timer polls that
 * flag through Timer, and Timer or CancelCompare joins the thread before the result is used.
 */
#include "HistoryWindowLogic.h"

#include "OutputCapture.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

constexpr std::uint64_t kMebibyte = std::uint64_t(1) << 20;

// A whole number from 1 to `largest`, written in decimal digits only; 0 when not.
std::uint64_t PositiveNumber(const std::string& text, std::uint64_t largest) {
    // Allowing at most 12 digits keeps the value below 10^12, so the loop cannot overflow. Inputs
    // such as "0", "", "1e3" or anything above `largest` all give 0.
    if (text.empty() || text.size() > 12)
        return 0;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value <= largest ? value : 0;
}

// The buttons that act on exactly one run, enabled or disabled together by SelectionChange.
const char* const kChoiceNames[] = {"RerunButton", "LoadButton", "OutputButton", "ErrorButton"};

} // namespace

HistoryWindowLogic::HistoryWindowLogic(std::string stateFolder, HistoryWindowControls& controls,
                                       WindowLogicDialogs& dialogs, LoadJob loadJob)
    : stateFolder_(std::move(stateFolder)), controls_(controls), dialogs_(dialogs),
      loadJob_(std::move(loadJob)) {}

HistoryWindowLogic::~HistoryWindowLogic() {
    // Joins a running comparison before the members its thread uses are destroyed.
    CancelCompare();
}

void HistoryWindowLogic::Shown() {
    const HistoryLimits limits = ReadHistoryLimits(stateFolder_);
    controls_.SetControlText("MaxRunsEdit", std::to_string(limits.MaxRuns));
    controls_.SetControlText("MaxSizeEdit", std::to_string(limits.MaxBytes / kMebibyte));
    Refresh();
}

void HistoryWindowLogic::Refresh() {
    // Replaces the entries, so ApplyFilter must rebuild rows_ before any row is read.
    listing_ = ListHistory(stateFolder_);
    ApplyFilter();
}

void HistoryWindowLogic::FilterChange() {
    ApplyFilter();
}

void HistoryWindowLogic::ApplyFilter() {
    const std::string text = controls_.ControlText("FilterEdit");
    const auto kind = static_cast<HistoryKind>(controls_.ChoiceIndex("KindChoice"));
    // For each visible row, rows_ holds the index of its entry in listing_, in listing order.
    rows_.clear();
    for (std::size_t i = 0; i < listing_.Entries.size(); ++i) {
        if (HistoryFilterKeeps(listing_.Entries[i], text, kind))
            rows_.push_back(i);
    }
    controls_.RowsChanged();
    // RowsChanged leaves no row selected, so the buttons are set again for an empty selection.
    SelectionChange();
    ShowStatus();
}

void HistoryWindowLogic::ShowStatus() {
    std::string status = std::to_string(rows_.size()) + " 件 (全 " +
                         std::to_string(listing_.Entries.size()) + " 件)";
    // Only the first unreadable item is named; the count tells how many there are.
    if (!listing_.Notes.empty())
        status += "  読めない項目 " + std::to_string(listing_.Notes.size()) +
                  " 件: " + listing_.Notes.front();
    if (comparing_)
        status += "  比較中...";
    controls_.SetControlText("StatusLabel", status);
}

void HistoryWindowLogic::SelectionChange() {
    const std::size_t chosen = controls_.SelectedRows().size();
    for (const char* name : kChoiceNames)
        controls_.SetEnabled(name, chosen == 1);
    // Compare stays disabled while a comparison runs, since CompareClick starts no second one.
    controls_.SetEnabled("CompareButton", chosen == 2 && !comparing_);
    controls_.SetEnabled("DeleteButton", chosen >= 1);
}

const HistoryEntry& HistoryWindowLogic::RowEntry(std::size_t row) const {
    // at() throws for a row or index out of range, so callers check the row against rows_ first.
    return listing_.Entries.at(rows_.at(row));
}

std::string HistoryWindowLogic::CellText(std::size_t row, std::size_t column) const {
    if (row >= rows_.size())
        return {};
    return HistoryCellText(RowEntry(row), static_cast<HistoryColumn>(column));
}

const HistoryEntry* HistoryWindowLogic::ChosenRun() {
    const std::vector<std::size_t> selected = controls_.SelectedRows();
    if (selected.size() != 1 || selected.front() >= rows_.size()) {
        dialogs_.ShowMessage("実行を1つ選んでください");
        return nullptr;
    }
    // The pointer is into listing_ and stays valid only until the next Refresh.
    return &RowEntry(selected.front());
}

void HistoryWindowLogic::RerunClick() {
    LoadChosen(true);
}

void HistoryWindowLogic::LoadClick() {
    LoadChosen(false);
}

void HistoryWindowLogic::LoadChosen(bool execute) {
    const HistoryEntry* run = ChosenRun();
    if (!run)
        return;
    // Copied: a re-run ends by reading the history anew, which replaces the entries.
    const HistoryEntry entry = *run;
    // A run whose standard input was only partly recorded is loaded only after the user agrees to
    // use the recorded part.
    if (entry.Facts.InputGap.Bytes > 0 &&
        !dialogs_.Confirm(
            "この実行の標準入力は一部しか記録されていません。記録された部分だけを使いますか？"))
        return;
    loadJob_(entry.SettingsFile(), entry.InputFile(), execute);
}

void HistoryWindowLogic::OutputClick() {
    ShowStream(false);
}

void HistoryWindowLogic::ErrorClick() {
    ShowStream(true);
}

void HistoryWindowLogic::ShowStream(bool error) {
    const HistoryEntry* run = ChosenRun();
    if (!run)
        return;
    const std::string path = error ? run->ErrorFile() : run->OutputFile();
    std::string reason;
    std::shared_ptr<OutputCapture> text = OutputCapture::OfFile(path, reason);
    if (!text) {
        dialogs_.ShowError("ファイル " + path + " を開けません: " + reason);
        return;
    }
    const std::string title = "実行 " + std::to_string(run->Number) +
                              (error ? " の標準エラー出力: " : " の標準出力: ") +
                              run->Facts.CommandLine;
    controls_.ShowText(title, std::move(text), [] {});
}

std::string HistoryWindowLogic::CompareResultFile(std::uint64_t left, std::uint64_t right) {
    // In the state folder, readable by the user alone as the history is; the clock keeps
    // two windows' results apart.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // For runs 3 and 7 this gives a name like compare-3-7-<microseconds>-1.txt. The counter keeps
    // apart two comparisons started by this window within the same microsecond.
    return (std::filesystem::path(stateFolder_) /
            ("compare-" + std::to_string(left) + "-" + std::to_string(right) + "-" +
             std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) +
             "-" + std::to_string(++compareCount_) + ".txt"))
        .string();
}

void HistoryWindowLogic::CompareClick() {
    if (comparing_)
        return;
    const std::vector<std::size_t> selected = controls_.SelectedRows();
    // SelectedRows is ascending, so front() is the upper row and back() the lower one.
    if (selected.size() != 2 || selected.back() >= rows_.size()) {
        dialogs_.ShowMessage("比較する実行を2つ選んでください");
        return;
    }
    // The older run (lower in the list) on the left.
    const HistoryEntry& older = RowEntry(selected.back());
    const HistoryEntry& newer = RowEntry(selected.front());
    const bool error = controls_.ChoiceIndex("CompareChoice") == 1;
    const std::string left = error ? older.ErrorFile() : older.OutputFile();
    const std::string right = error ? newer.ErrorFile() : newer.OutputFile();
    compareFile_ = CompareResultFile(older.Number, newer.Number);
    compareTitle_ = "比較: 実行 " + std::to_string(older.Number) + " と 実行 " +
                    std::to_string(newer.Number) + (error ? " の標準エラー出力" : " の標準出力");
    // The flags are reset before the thread starts, so Timer cannot see a done flag left over from
    // the previous comparison.
    cancelCompare_ = false;
    compareDone_ = false;
    comparing_ = true;
    // The lambda gets its own copies of the paths, because a Refresh may replace the entries while
    // it runs.
    const std::string result = compareFile_;
    compare_ = std::thread([this, left, right, result] {
        compareResult_ = WriteLineDiff(left, right, result, cancelCompare_);
        compareDone_ = true;
    });
    controls_.SetTimer(true);
    SelectionChange();
    ShowStatus();
}

void HistoryWindowLogic::Timer() {
    if (!comparing_ || !compareDone_)
        return;
    // The worker has already finished, so join returns at once and its result may now be read.
    compare_.join();
    comparing_ = false;
    controls_.SetTimer(false);
    SelectionChange();
    ShowStatus();
    const std::string file = compareFile_;
    std::error_code ignored;
    if (!compareResult_.Ok) {
        // Whatever the comparison wrote is removed before the error is shown.
        std::filesystem::remove(file, ignored);
        dialogs_.ShowError("比較できませんでした: " + compareResult_.Error);
        return;
    }
    std::string reason;
    std::shared_ptr<OutputCapture> text = OutputCapture::OfFile(file, reason);
    if (!text) {
        std::filesystem::remove(file, ignored);
        dialogs_.ShowError("比較の結果を開けません: " + reason);
        return;
    }
    const std::string title =
        compareTitle_ + (compareResult_.Identical
                             ? " (同一)"
                             : " (+" + std::to_string(compareResult_.Added) + " -" +
                                   std::to_string(compareResult_.Removed) + ")");
    // The result is only for this view: gone when the view closes.
    controls_.ShowText(title, std::move(text), [file] {
        std::error_code notRemoved;
        std::filesystem::remove(file, notRemoved);
    });
}

void HistoryWindowLogic::CancelCompare() {
    if (!comparing_)
        return;
    // Asks WriteLineDiff to stop and waits for the thread, then removes the result file it may
    // have begun.
    cancelCompare_ = true;
    compare_.join();
    comparing_ = false;
    std::error_code ignored;
    std::filesystem::remove(compareFile_, ignored);
    controls_.SetTimer(false);
}

void HistoryWindowLogic::DeleteClick() {
    const std::vector<std::size_t> selected = controls_.SelectedRows();
    // Entries are copied, since the Refresh below replaces listing_.
    std::vector<HistoryEntry> chosen;
    for (std::size_t row : selected) {
        if (row < rows_.size())
            chosen.push_back(RowEntry(row));
    }
    if (chosen.empty())
        return;
    const std::string what = chosen.size() == 1 ? "実行 " + std::to_string(chosen.front().Number)
                                                : std::to_string(chosen.size()) + " 件の実行";
    if (!dialogs_.Confirm(
            what + " の記録（設定・標準入力・出力）を削除します。元に戻せません。よろしいですか？"))
        return;
    std::string failures;
    for (const HistoryEntry& entry : chosen) {
        // A run still being written belongs to its writer.
        if (entry.Facts.Ending == RunEnding::Running) {
            failures += "\n実行 " + std::to_string(entry.Number) + ": 実行中です";
            continue;
        }
        std::error_code error;
        // Removes the run's whole folder; an error is collected and the remaining runs are still
        // tried.
        std::filesystem::remove_all(entry.Folder, error);
        if (error)
            failures += "\n実行 " + std::to_string(entry.Number) + ": " + error.message();
    }
    // The list is read again even when some deletions failed, so it shows what is left.
    Refresh();
    if (!failures.empty())
        dialogs_.ShowError("削除できなかった実行があります:" + failures);
}

void HistoryWindowLogic::ApplyClick() {
    HistoryLimits limits;
    // Accepts up to 1000000 runs and 2^30 MiB, which is 2^50 bytes and fits easily in 64 bits.
    // Anything else reads as 0 and is rejected.
    limits.MaxRuns = PositiveNumber(controls_.ControlText("MaxRunsEdit"), 1000000);
    const std::uint64_t mebibytes =
        PositiveNumber(controls_.ControlText("MaxSizeEdit"), std::uint64_t(1) << 30);
    if (limits.MaxRuns == 0 || mebibytes == 0) {
        dialogs_.ShowError("最大件数と最大サイズ (MiB) には 1 以上の整数を入れてください");
        return;
    }
    limits.MaxBytes = mebibytes * kMebibyte;
    if (!WriteHistoryLimits(stateFolder_, limits)) {
        dialogs_.ShowError("実行履歴の上限を書き込めません (フォルダ " + stateFolder_ + ")");
        return;
    }
    // The new limits are written before pruning, so the history is cut to the limits that were
    // saved.
    PruneHistory(stateFolder_, limits);
    Refresh();
}

void HistoryWindowLogic::CloseClick() {
    // Joins any comparison before the window hides, so the buttons and status show no comparison
    // running.
    CancelCompare();
    SelectionChange();
    ShowStatus();
    controls_.CloseWindow();
}
