#pragma once
// The rows of the window "出力（時刻順）": the lines of both output streams of the run the
// boxes show, in the order they arrived (TimeOrderedLines), each decoded as a terminal
// shows it (escape sequences removed, their colours kept as style runs, what follows a
// lone CR overwriting the line), with its stream and a time column. It follows the shown
// run: each Tick takes in a bounded slice of what arrived, and a new run replaces the
// rows. Nothing is copied whole: a row is read and decoded when it is asked for, and only
// the rows last asked for are kept.
#include "TerminalDecoder.h"
#include "TextStyle.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct TimedOutput; // WindowLogic.h
class TimeOrderedLines;
class ArrivalRecord;

// What the time column shows: nothing, the time since the job's start, or the clock time.
enum class TimeColumn { None, Elapsed, Clock };

struct TimeOrderedRow {
    int Stream = 0;                // 0 standard output, 1 standard error
    std::string Text;              // as shown: without escape sequences, no line break
    std::vector<StyleRun> Styles;  // byte ranges of Text
    std::int64_t Microseconds = 0; // when its first byte arrived, from the job's start
    bool Finished = true;          // false: the line may still grow
};

class TimeOrderedView {
  public:
    // Bytes taken in per Tick: a slice that keeps the window responsive.
    static constexpr std::size_t kTickBytes = std::size_t(4) << 20;

    explicit TimeOrderedView(TextEncoding encoding);
    ~TimeOrderedView();
    TimeOrderedView(const TimeOrderedView&) = delete;
    TimeOrderedView& operator=(const TimeOrderedView&) = delete;

    enum class Change {
        None,
        Grew,    // rows were added at the end, or the unfinished last rows changed
        Replaced // every row may differ: another run, or the arrival record thinned out
    };
    // Follows `shown` (the run the boxes show) and takes in up to `budget` bytes.
    Change Tick(const TimedOutput& shown, std::size_t budget = kTickBytes);
    std::size_t RowCount() const;
    // Row `number` (below RowCount()).
    TimeOrderedRow Row(std::size_t number) const;
    // The time column's text for a row.
    std::string TimeText(const TimeOrderedRow& row, TimeColumn column) const;
    // The given rows as text for the clipboard: each row's time (when shown) and
    // a TAB before its text, rows ended by `lineBreak`.
    std::string CopyText(const std::vector<std::size_t>& rows, TimeColumn column,
                         const std::string& lineBreak) const;

  private:
    void Reset(const TimedOutput& shown);

    TerminalOptions options_;
    std::shared_ptr<const ArrivalRecord> arrivals_;
    std::unique_ptr<TimeOrderedLines> lines_;
    std::uint64_t restarts_ = 0;
    std::size_t rowCount_ = 0;
    std::string unfinishedKey_; // where the unfinished rows stood at the last Tick
    mutable std::map<std::size_t, TimeOrderedRow> recent_; // finished rows last read
};

// "12,345 ms": whole milliseconds, thousands separated by commas.
std::string ElapsedText(std::int64_t microseconds);
// "21:04:05.123": the local clock time with milliseconds.
std::string ClockTimeText(std::chrono::system_clock::time_point time);
