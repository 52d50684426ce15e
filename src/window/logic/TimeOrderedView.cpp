/*
 * Tick keeps the view in step with the shown run. A different arrival record rebuilds the line
 * index through Reset, and a change in TimeOrderedLines' restart count drops the cached rows;
 * either one reports Replaced. A changed row count or changed unfinished lines report Grew. Row
 * reads finished lines by number and keeps up to kRecentRows of them decoded, while unfinished
 * rows are decoded anew on each call. TimeText and CopyText build on Row, and ElapsedText and
 * ClockTimeText format the time column.
 */
#include "TimeOrderedView.h"

#include "TimeOrderedLines.h"
#include "WindowLogic.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Rows kept decoded: a screenful or two, painted again and again.
constexpr std::size_t kRecentRows = 512;

// Each call uses a fresh TerminalDecoder, so no colour or cursor state carries from one line into
// the next. Finish flushes what the decoder still holds before the committed text is taken.
TimeOrderedRow Decode(const TimeOrderedLines& lines, const TimeOrderedLines::Line& line,
                      const TerminalOptions& options, bool finished) {
    TimeOrderedRow row;
    row.Stream = line.Stream;
    row.Microseconds = line.Microseconds;
    row.Finished = finished;
    const std::string bytes = lines.Text(line);
    TerminalDecoder decoder(options);
    decoder.Append(bytes.data(), bytes.size());
    decoder.Finish();
    DecodedText decoded = decoder.TakeCommitted();
    // A row holds no line break, so the line's own LF is dropped. The style ends are then clipped
    // to the shorter text, and trailing runs left empty are removed.
    if (!decoded.Text.empty() && decoded.Text.back() == '\n')
        decoded.Text.pop_back();
    row.Text = std::move(decoded.Text);
    row.Styles = std::move(decoded.Styles);
    for (StyleRun& run : row.Styles)
        run.End = std::min(run.End, row.Text.size());
    while (!row.Styles.empty() && row.Styles.back().Start >= row.Styles.back().End)
        row.Styles.pop_back();
    return row;
}

} // namespace

TimeOrderedView::TimeOrderedView(TextEncoding encoding) {
    options_.Overwrite = true;
    options_.Encoding = encoding;
}

TimeOrderedView::~TimeOrderedView() = default;

void TimeOrderedView::Reset(const TimedOutput& shown) {
    arrivals_ = shown.Arrivals;
    lines_.reset();
    // The index is built only when both streams and the arrival record exist. Otherwise lines_
    // stays null, Tick reports at most Replaced, and Row returns empty rows.
    if (shown.Output && shown.Error && shown.Arrivals)
        lines_ = std::make_unique<TimeOrderedLines>(shown.Output, shown.Error, shown.Arrivals);
    restarts_ = 0;
    rowCount_ = 0;
    unfinishedKey_.clear();
    recent_.clear();
}

TimeOrderedView::Change TimeOrderedView::Tick(const TimedOutput& shown, std::size_t budget) {
    Change change = Change::None;
    // This compares pointers, so a different ArrivalRecord object means another run even if its
    // content matched.
    if (shown.Arrivals != arrivals_) {
        Reset(shown);
        change = Change::Replaced;
    }
    if (!lines_)
        return change;
    lines_->IndexOn(budget);
    // A changed restart count means the index was rebuilt, so cached row numbers may now point at
    // other lines.
    if (lines_->Restarts() != restarts_) {
        restarts_ = lines_->Restarts();
        recent_.clear();
        change = Change::Replaced;
    }
    // The unfinished lines change in place; where they stand says whether they did.
    std::string key;
    const std::vector<TimeOrderedLines::Line> unfinished = lines_->Unfinished();
    for (const TimeOrderedLines::Line& line : unfinished)
        key += std::to_string(line.Stream) + ':' + std::to_string(line.Offset) + '+' +
               std::to_string(line.Length) + ';';
    const std::size_t count = lines_->Count() + unfinished.size();
    // Replaced outranks Grew. The count covers finished lines plus unfinished lines, which are
    // shown after them.
    if (change == Change::None && (count != rowCount_ || key != unfinishedKey_))
        change = Change::Grew;
    rowCount_ = count;
    unfinishedKey_ = std::move(key);
    return change;
}

std::size_t TimeOrderedView::RowCount() const {
    return rowCount_;
}

TimeOrderedRow TimeOrderedView::Row(std::size_t number) const {
    if (!lines_ || number >= rowCount_)
        return TimeOrderedRow();
    const std::size_t finished = lines_->Count();
    if (number >= finished) {
        const std::vector<TimeOrderedLines::Line> unfinished = lines_->Unfinished();
        // This guards against the unfinished list being shorter now than when rowCount_ was taken.
        if (number - finished >= unfinished.size())
            return TimeOrderedRow();
        return Decode(*lines_, unfinished[number - finished], options_, false);
    }
    auto held = recent_.find(number);
    if (held != recent_.end())
        return held->second;
    // A full cache is emptied whole rather than trimmed. With 512 rows held, the next new row
    // starts a fresh cache.
    if (recent_.size() >= kRecentRows)
        recent_.clear();
    TimeOrderedRow row = Decode(*lines_, lines_->At(number), options_, true);
    recent_.emplace(number, row);
    return row;
}

std::string TimeOrderedView::TimeText(const TimeOrderedRow& row, TimeColumn column) const {
    switch (column) {
    case TimeColumn::Elapsed:
        return ElapsedText(row.Microseconds);
    case TimeColumn::Clock:
        // Clock time needs the arrival record to map an offset from the job's start to wall time.
        // Without one the column is empty.
        return arrivals_ ? ClockTimeText(arrivals_->ClockTimeAt(row.Microseconds)) : std::string();
    case TimeColumn::None:
        break;
    }
    return std::string();
}

std::string TimeOrderedView::CopyText(const std::vector<std::size_t>& rows, TimeColumn column,
                                      const std::string& lineBreak) const {
    std::string text;
    for (std::size_t number : rows) {
        const TimeOrderedRow row = Row(number);
        if (column != TimeColumn::None)
            text += TimeText(row, column) + '\t';
        text += row.Text;
        text += lineBreak;
    }
    return text;
}

std::string ElapsedText(std::int64_t microseconds) {
    // Negative values show as 0. For example, 12,345,678 µs gives "12345", and a comma goes before
    // place 2 because (5 - 2) % 3 == 0, giving "12,345 ms".
    const std::string digits = std::to_string(microseconds < 0 ? 0 : microseconds / 1000);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text + " ms";
}

std::string ClockTimeText(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(time.time_since_epoch()).count();
    auto seconds = static_cast<std::time_t>(sinceEpoch / 1000);
    auto millis = sinceEpoch % 1000;
    // Division truncates toward zero, so times before the epoch need a borrow. For example, -1500
    // ms gives -1 s and -500 ms, which become -2 s and 500 ms.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    // Read on the window's thread only, so the shared result of localtime is safe here.
    const std::tm* local = std::localtime(&seconds);
    // localtime gives null for a time it cannot represent, and the text is then empty.
    if (!local)
        return std::string();
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local->tm_hour, local->tm_min,
                  local->tm_sec, static_cast<int>(millis));
    return text;
}
