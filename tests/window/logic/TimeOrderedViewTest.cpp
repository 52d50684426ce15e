// The rows of the time-ordered window over captures fed as a runner feeds them (bytes as
// received, or with uniform line breaks) and an arrival record of known times: both
// streams interleaved, a line interrupted by the other stream, CR LF and lone CR, escape
// sequences removed with their colours kept, the time column's texts, following a run
// that grows and a new run replacing the rows.
#include "TimeOrderedView.h"

#include "ArrivalRecord.h"
#include "OutputCapture.h"
#include "WindowLogic.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = ArrivalRecord::Clock;

// A run's two captures and its record, fed at given times.
struct FedRun {
    // Start is read once and handed to the record, so every millisecond offset given to Write is
    // measured from the record's own start. Both captures are built alike, so a case's line-break
    // mode applies to both streams.
    explicit FedRun(bool asReceived = true) : Start(Clock::now()) {
        const auto lineBreaks = asReceived ? OutputCapture::LineBreaks::AsReceived
                                           : OutputCapture::LineBreaks::Uniform;
        Shown.Output =
            std::make_shared<OutputCapture>(std::size_t(1) << 20, DefaultSpillLimits(), lineBreaks);
        Shown.Error =
            std::make_shared<OutputCapture>(std::size_t(1) << 20, DefaultSpillLimits(), lineBreaks);
        Shown.Arrivals = std::make_shared<ArrivalRecord>(ArrivalRecord::kDefaultEntryLimit, Start);
    }
    // Stream 0 writes to the output capture and any other value writes to the error capture. The
    // capture's size is read only after the append, so the record notes where this write ends, at
    // Start plus the given milliseconds.
    void Write(int stream, const std::string& bytes, int milliseconds) {
        OutputCapture& capture = stream == 0 ? *Shown.Output : *Shown.Error;
        capture.Append(bytes.data(), bytes.size());
        Shown.Arrivals->Note(stream, capture.Size(),
                             Start + std::chrono::milliseconds(milliseconds));
    }
    // The captures are finished before their final sizes are noted, and the record is finished
    // last. A line that never got its break is still closed and timed this way.
    void Finish() {
        Shown.Output->Finish();
        Shown.Error->Finish();
        Shown.Arrivals->Note(0, Shown.Output->Size());
        Shown.Arrivals->Note(1, Shown.Error->Size());
        Shown.Arrivals->Finish();
    }

    Clock::time_point Start;
    // Holds what the view ticks on. A view given another FedRun's Shown treats it as a different
    // run.
    TimedOutput Shown;
};

// Each row as "O text" or "E text".
std::vector<std::string> Rows(const TimeOrderedView& view) {
    // Stream 0 gives "O" and any other stream gives "E", so the expected lists read as stream and
    // text.
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < view.RowCount(); ++i) {
        const TimeOrderedRow row = view.Row(i);
        rows.push_back((row.Stream == 0 ? "O " : "E ") + row.Text);
    }
    return rows;
}

// One timed write: the stream (0 for output, 1 for error), its bytes, and its offset in
// milliseconds from the run's start.
struct Write {
    int Stream;
    const char* Bytes;
    int Milliseconds;
};

struct RowsCase {
    const char* Name;
    bool AsReceived;
    std::vector<Write> Writes;
    std::vector<std::string> Expected;
};

TEST(TimeOrderedView, ShowsBothStreamsLinesAsATerminalWould) {
    // The rows follow the time a line ends. For example, "start " arrives at 1 ms and "warning\n"
    // at 2 ms, and then "end\n" at 3 ms ends the output line, so "E warning" comes before "O start
    // end". Likewise a CR LF split over two reads ends "a" only at 3 ms, after "x". "prompt> " is
    // never ended by a break, so it ends only at Finish and sorts after "out".
    const RowsCase cases[] = {
        {"both streams interleaved",
         true,
         {{0, "out 0\n", 1}, {1, "err 0\n", 3}, {0, "out 1\n", 5}, {1, "err 1\n", 7}},
         {"O out 0", "E err 0", "O out 1", "E err 1"}},
        {"a line interrupted by the other stream takes its place where it ends",
         true,
         {{0, "start ", 1}, {1, "warning\n", 2}, {0, "end\n", 3}},
         {"E warning", "O start end"}},
        {"CR LF ends a line, its CR not shown",
         true,
         {{0, "a\r\nb\r\n", 1}, {1, "c\r\n", 2}},
         {"O a", "O b", "E c"}},
        {"CR LF split between two reads",
         true,
         {{0, "a\r", 1}, {1, "x\n", 2}, {0, "\nb\n", 3}},
         {"E x", "O a", "O b"}},
        {"a lone CR: the line's final state",
         true,
         {{0, "10%\r20%\r", 1}, {1, "err\n", 2}, {0, "done\n", 3}},
         {"E err", "O done"}},
        {"backspace and erase in the line",
         true,
         {{0, "abc\b\bX\n", 1}, {0, "long progress\r\x1b[2Kok\n", 2}},
         {"O aXc", "O ok"}},
        {"escape sequences removed",
         true,
         {{0, "\x1b[31mred\x1b[0m plain\n", 1}, {1, "\x1b]0;title\x07\x1b[1;32mbold\n", 2}},
         {"O red plain", "E bold"}},
        {"an unended last line ends the rows once the run is over",
         true,
         {{1, "prompt> ", 1}, {0, "out\n", 2}},
         {"O out", "E prompt> "}},
        {"a capture with uniform line breaks keeps working",
         false,
         {{0, "a\r\nb\rc\n", 1}, {1, "d\n", 2}},
         {"O a", "O b", "O c", "E d"}},
    };
    // Each case gets a fresh run and a fresh view. The first tick of a view on a run it has not
    // seen reports Replaced.
    for (const RowsCase& c : cases) {
        FedRun run(c.AsReceived);
        for (const Write& write : c.Writes)
            run.Write(write.Stream, write.Bytes, write.Milliseconds);
        run.Finish();
        TimeOrderedView view(TextEncoding::Utf8);
        EXPECT_EQ(view.Tick(run.Shown), TimeOrderedView::Change::Replaced) << c.Name;
        EXPECT_EQ(Rows(view), c.Expected) << c.Name;
    }
}

TEST(TimeOrderedView, KeepsTheColoursOfARow) {
    FedRun run;
    // "\x1b[31m" sets palette colour 1 until "\x1b[0m" resets it. That leaves one span over "red",
    // at [0, 3), and no span over " ok". The CR LF leaves no trace in the text.
    run.Write(1, "\x1b[31mred\x1b[0m ok\r\n", 1);
    run.Finish();
    TimeOrderedView view(TextEncoding::Utf8);
    view.Tick(run.Shown);
    const TimeOrderedRow row = view.Row(0);
    EXPECT_EQ(row.Stream, 1);
    EXPECT_EQ(row.Text, "red ok");
    ASSERT_EQ(row.Styles.size(), 1u);
    EXPECT_EQ(row.Styles[0].Start, 0u);
    EXPECT_EQ(row.Styles[0].End, 3u);
    EXPECT_EQ(row.Styles[0].Style.Foreground, TextColour::FromPalette(1));
}

// Elapsed microseconds are cut down to whole milliseconds, not rounded. For example, 999 gives "0
// ms" and 12345678 gives "12,345 ms", with a comma every three digits.
TEST(TimeOrderedView, TimeTexts) {
    const struct {
        std::int64_t Microseconds;
        const char* Expected;
    } elapsed[] = {{0, "0 ms"},
                   {999, "0 ms"},
                   {1000, "1 ms"},
                   {999999, "999 ms"},
                   {1000000, "1,000 ms"},
                   {12345678, "12,345 ms"},
                   {1234567890, "1,234,567 ms"}};
    for (const auto& c : elapsed)
        EXPECT_EQ(ElapsedText(c.Microseconds), c.Expected) << c.Microseconds;

    // A local calendar time at a whole second. tm_isdst = -1 lets mktime settle daylight saving
    // itself, so the round trip gives back 21:04:05.
    std::tm local = {};
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 15;
    local.tm_hour = 21;
    local.tm_min = 4;
    local.tm_sec = 5;
    local.tm_isdst = -1;
    const auto second = std::chrono::system_clock::from_time_t(std::mktime(&local));
    EXPECT_EQ(ClockTimeText(second + std::chrono::milliseconds(123)), "21:04:05.123");
    // 999999 µs shows as ".999", still in the same second: the fraction is cut off, not rounded
    // up.
    EXPECT_EQ(ClockTimeText(second + std::chrono::microseconds(999999)), "21:04:05.999");

    // A row's texts: the time since the start, or the start's clock time plus that.
    FedRun run;
    // A single row ending at 12345 ms. Its elapsed text is therefore "12,345 ms", and its clock
    // text is the record's start clock time plus the same 12345 ms.
    run.Write(0, "late\n", 12345);
    run.Finish();
    TimeOrderedView view(TextEncoding::Utf8);
    view.Tick(run.Shown);
    const TimeOrderedRow row = view.Row(0);
    EXPECT_EQ(view.TimeText(row, TimeColumn::None), "");
    EXPECT_EQ(view.TimeText(row, TimeColumn::Elapsed), "12,345 ms");
    EXPECT_EQ(
        view.TimeText(row, TimeColumn::Clock),
        ClockTimeText(run.Shown.Arrivals->StartClockTime() + std::chrono::milliseconds(12345)));
    // The copy of row 0 is the time text, then a tab, then the row's text, then the given line
    // ending.
    EXPECT_EQ(view.CopyText({0}, TimeColumn::Elapsed, "\n"), "12,345 ms\tlate\n");
}

TEST(TimeOrderedView, FollowsTheShownRunAndANewRunReplacesTheRows) {
    FedRun run;
    TimeOrderedView view(TextEncoding::Utf8);
    // A run with nothing written yet still replaces the view's rows, leaving none.
    EXPECT_EQ(view.Tick(run.Shown), TimeOrderedView::Change::Replaced);
    EXPECT_EQ(view.RowCount(), 0u);

    run.Write(0, "one\n", 1);
    // "half" has no line break yet, but it already shows as a row, marked unfinished.
    run.Write(1, "half", 2);
    EXPECT_EQ(view.Tick(run.Shown), TimeOrderedView::Change::Grew);
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"O one", "E half"}));
    EXPECT_FALSE(view.Row(1).Finished);
    // Nothing new since the last tick reports None. The loop further down relies on this to stop.
    EXPECT_EQ(view.Tick(run.Shown), TimeOrderedView::Change::None);

    // The unfinished row grows in place, then ends.
    run.Write(1, " more", 3);
    EXPECT_EQ(view.Tick(run.Shown), TimeOrderedView::Change::Grew);
    EXPECT_EQ(view.Row(1).Text, "half more");
    // The CR LF ends row 1 in place. "two" comes after it even though it was written later, since
    // it ends at 5 ms.
    run.Write(1, "\r\n", 4);
    run.Write(0, "two\n", 5);
    EXPECT_EQ(view.Tick(run.Shown), TimeOrderedView::Change::Grew);
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"O one", "E half more", "O two"}));
    EXPECT_TRUE(view.Row(1).Finished);

    // A slice at a time: a small budget takes in the rows over several ticks.
    for (int i = 0; i < 200; ++i)
        run.Write(i % 2, "line " + std::to_string(i) + "\n", 10 + i);
    std::size_t ticks = 0;
    // With a budget of 64 per tick, the view needs several ticks. Ticking stops at the first None.
    while (view.Tick(run.Shown, 64) != TimeOrderedView::Change::None)
        ++ticks;
    EXPECT_GT(ticks, 1u);
    // 3 earlier rows plus 200 new ones give 203 rows, and index 202 holds the last line written.
    ASSERT_EQ(view.RowCount(), 203u);
    EXPECT_EQ(view.Row(202).Text, "line 199");

    FedRun next;
    next.Write(1, "new run\n", 1);
    // Another run's output replaces the old rows rather than adding to them.
    EXPECT_EQ(view.Tick(next.Shown), TimeOrderedView::Change::Replaced);
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"E new run"}));
    // Before any run there is nothing to show.
    EXPECT_EQ(view.Tick(TimedOutput()), TimeOrderedView::Change::Replaced);
    EXPECT_EQ(view.RowCount(), 0u);
}

} // namespace
