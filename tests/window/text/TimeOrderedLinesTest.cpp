// Both streams as one sequence of lines in arrival order, over captures fed by hand with
// an arrival record of known times: lines cut across reads, lines interrupted by the other
// stream, unfinished lines, long lines in pieces, a spilled capture read at random, and a
// record that thins itself out.
#include "TimeOrderedLines.h"
#include "ArrivalRecord.h"
#include "OutputCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = ArrivalRecord::Clock;

// Two captures and their record, fed as a runner feeds them, at given times.
struct FedJob {
    explicit FedJob(std::size_t memoryLimit = OutputCapture::kDefaultMemoryLimit,
                    std::size_t entryLimit = ArrivalRecord::kDefaultEntryLimit,
                    OutputCapture::LineBreaks lineBreaks = OutputCapture::LineBreaks::Uniform)
        : Start(Clock::now()),
          Captures{std::make_shared<OutputCapture>(memoryLimit, DefaultSpillLimits(), lineBreaks),
                   std::make_shared<OutputCapture>(memoryLimit, DefaultSpillLimits(), lineBreaks)},
          Arrivals(std::make_shared<ArrivalRecord>(entryLimit, Start)),
          Lines(Captures[0], Captures[1], Arrivals) {}

    void Write(int stream, const std::string& bytes, std::int64_t microseconds) {
        Captures[stream]->Append(bytes.data(), bytes.size());
        Arrivals->Note(stream, Captures[stream]->Size(),
                       Start + std::chrono::microseconds(microseconds));
    }
    void Finish() {
        for (int s = 0; s < 2; ++s) {
            Captures[s]->Finish();
            Arrivals->Note(s, Captures[s]->Size());
        }
        Arrivals->Finish();
    }

    Clock::time_point Start;
    std::shared_ptr<OutputCapture> Captures[2];
    std::shared_ptr<ArrivalRecord> Arrivals;
    TimeOrderedLines Lines;
};

// "O text @ms" or "E text @ms".
std::string Describe(const TimeOrderedLines& lines, const TimeOrderedLines::Line& line) {
    return std::string(line.Stream == 0 ? "O " : "E ") + lines.Text(line) + " @" +
           std::to_string(line.Microseconds / 1000);
}

std::vector<std::string> All(TimeOrderedLines& lines) {
    lines.IndexAll();
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < lines.Count(); ++i)
        shown.push_back(Describe(lines, lines.At(i)));
    return shown;
}

struct Write {
    int Stream;
    const char* Bytes;
    int Milliseconds;
};

struct OrderCase {
    const char* Name;
    std::vector<Write> Writes;
    std::vector<std::string> Expected;
};

TEST(TimeOrderedLines, PlacesEachLineWhereItEnds) {
    const OrderCase cases[] = {
        {"one stream's line read in two parts stays one line",
         {{0, "ab", 1}, {0, "c\n", 5}},
         {"O abc @1"}},
        {"lines of both streams in the order they came",
         {{0, "a\nb\n", 1}, {1, "c\n", 2}, {0, "d\n", 3}},
         {"O a @1", "O b @1", "E c @2", "O d @3"}},
        {"a line interrupted by the other stream comes when it ends, with its first time",
         {{0, "progress ", 1}, {1, "warn\n", 2}, {0, "done\n", 3}},
         {"E warn @2", "O progress done @1"}},
        {"a line starting after a line break in the same read has that read's time",
         {{1, "x\ny", 4}, {0, "z\n", 6}, {1, "\n", 9}},
         {"E x @4", "O z @6", "E y @4"}},
        {"CR LF cut between reads is one line break",
         {{0, "a\r", 1}, {0, "\nb\r\n", 2}},
         {"O a @1", "O b @2"}},
        {"empty lines", {{0, "\n\n", 1}, {1, "\n", 2}}, {"O  @1", "O  @1", "E  @2"}},
        {"unfinished lines end the sequence, earliest first",
         {{1, "early", 3}, {0, "a\nlate", 5}},
         {"O a @5", "E early @3", "O late @5"}},
        {"a lone CR at the very end is a line break", {{1, "x\r", 7}}, {"E x @7"}},
    };
    for (const OrderCase& c : cases) {
        FedJob job;
        for (const Write& write : c.Writes)
            job.Write(write.Stream, write.Bytes, write.Milliseconds * 1000);
        job.Finish();
        EXPECT_EQ(All(job.Lines), c.Expected) << c.Name;
        EXPECT_TRUE(job.Lines.Complete()) << c.Name;
        EXPECT_TRUE(job.Lines.Unfinished().empty()) << c.Name;
    }
}

// Captures that keep the bytes as received: CR LF ends a line without its CR; a lone CR
// stays in its line's bytes for the view to decode as a terminal does.
TEST(TimeOrderedLines, EndsRawLinesAtLfAndCrLf) {
    const OrderCase cases[] = {
        {"CR LF", {{0, "a\r\nb\r\n", 1}, {1, "c\r\n", 2}}, {"O a @1", "O b @1", "E c @2"}},
        {"CR LF cut between reads", {{0, "a\r", 1}, {0, "\nb\r\n", 2}}, {"O a @1", "O b @2"}},
        {"an empty line", {{1, "\r\n", 3}}, {"E  @3"}},
        {"a lone CR stays in the line", {{0, "1%\r2%\rok\n", 1}}, {"O 1%\r2%\rok @1"}},
        {"a lone CR before the other stream's line",
         {{0, "1%\r", 1}, {1, "e\r\n", 2}, {0, "\rok\r\n", 3}},
         {"E e @2", "O 1%\r\rok @1"}},
    };
    for (const OrderCase& c : cases) {
        FedJob job(OutputCapture::kDefaultMemoryLimit, ArrivalRecord::kDefaultEntryLimit,
                   OutputCapture::LineBreaks::AsReceived);
        for (const Write& write : c.Writes)
            job.Write(write.Stream, write.Bytes, write.Milliseconds * 1000);
        job.Finish();
        EXPECT_EQ(All(job.Lines), c.Expected) << c.Name;
    }
}

TEST(TimeOrderedLines, FollowsARunningJob) {
    FedJob job;
    job.Write(0, "abc", 1000);
    job.Lines.IndexAll();
    EXPECT_EQ(job.Lines.Count(), 0u);
    ASSERT_EQ(job.Lines.Unfinished().size(), 1u);
    EXPECT_EQ(job.Lines.Text(job.Lines.Unfinished()[0]), "abc");

    // Within the same millisecond: the record's last entry grows, and is read again.
    job.Write(0, "d", 1400);
    job.Write(1, "x\n", 2000);
    job.Lines.IndexAll();
    ASSERT_EQ(job.Lines.Count(), 1u);
    EXPECT_EQ(Describe(job.Lines, job.Lines.At(0)), "E x @2");
    ASSERT_EQ(job.Lines.Unfinished().size(), 1u);
    EXPECT_EQ(job.Lines.Text(job.Lines.Unfinished()[0]), "abcd");

    job.Write(1, "y", 2500);
    job.Write(0, "e\n", 2700);
    job.Write(0, "f\n", 2900);
    job.Lines.IndexAll();
    EXPECT_EQ(All(job.Lines), (std::vector<std::string>{"E x @2", "O abcde @1", "O f @2"}));
    ASSERT_EQ(job.Lines.Unfinished().size(), 1u);
    EXPECT_EQ(Describe(job.Lines, job.Lines.Unfinished()[0]), "E y @2");
    EXPECT_FALSE(job.Lines.Complete());

    job.Finish();
    EXPECT_EQ(All(job.Lines),
              (std::vector<std::string>{"E x @2", "O abcde @1", "O f @2", "E y @2"}));
    EXPECT_TRUE(job.Lines.Complete());
}

// A line break that arrives within the millisecond of its line's read joins that read's
// entry after the entry was read: the line still comes before what arrived later.
TEST(TimeOrderedLines, ReadsTheLastEntryAgainAsItGrows) {
    FedJob job;
    job.Write(1, "x", 1000);
    job.Lines.IndexAll();
    job.Write(1, "\n", 1400);
    job.Lines.IndexAll();
    EXPECT_EQ(job.Lines.Count(), 1u);
    EXPECT_TRUE(job.Lines.Unfinished().empty());
    job.Write(0, "y\n", 2000);
    job.Finish();
    EXPECT_EQ(All(job.Lines), (std::vector<std::string>{"E x @1", "O y @2"}));
}

TEST(TimeOrderedLines, GivesALongLineInPiecesNeverCuttingACharacter) {
    // U+00E9 (2 bytes) and U+3042 (3 bytes) in UTF-8 straddle where pieces would be cut.
    std::string line =
        std::string(1023, 'x') + "\xC3\xA9" + std::string(1021, 'y') + "\xE3\x81\x82" + "tail";
    FedJob job;
    job.Write(1, line.substr(0, 1500), 1000);
    job.Write(1, line.substr(1500) + "\n", 2000);
    job.Finish();
    job.Lines.IndexAll();
    std::string joined;
    for (std::size_t i = 0; i < job.Lines.Count(); ++i) {
        const TimeOrderedLines::Line piece = job.Lines.At(i);
        const std::string text = job.Lines.Text(piece);
        EXPECT_LE(text.size(), TimeOrderedLines::kMaxPieceBytes);
        EXPECT_NE(static_cast<unsigned char>(text[0]) & 0xC0, 0x80) << i;
        EXPECT_EQ(piece.StartsLine, i == 0) << i;
        EXPECT_EQ(piece.EndsLine, i + 1 == job.Lines.Count()) << i;
        joined += text;
    }
    EXPECT_EQ(job.Lines.Count(), 3u);
    EXPECT_EQ(joined, line);
}

TEST(TimeOrderedLines, ReadsASpilledCaptureInAnyOrder) {
    // Lines of both streams well past the memory limit and over many checkpoints, indexed
    // in slices while they arrive.
    FedJob job(4096);
    std::vector<std::string> expected;
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const int stream = static_cast<int>(random() % 2);
        const std::string text =
            std::string(random() % 40, 'a' + static_cast<char>(i % 26)) + std::to_string(i);
        job.Write(stream, text + "\n", i * 10);
        expected.push_back(std::string(stream == 0 ? "O " : "E ") + text + " @" +
                           std::to_string(i / 100));
        if (i % 97 == 0)
            job.Lines.IndexOn(1000);
    }
    job.Finish();
    ASSERT_TRUE(job.Captures[0]->Spilled());
    EXPECT_EQ(All(job.Lines), expected);
    // Backwards, and jumping: each line found again from its checkpoint.
    for (std::size_t i = expected.size(); i-- > expected.size() - 300;)
        ASSERT_EQ(Describe(job.Lines, job.Lines.At(i)), expected[i]) << i;
    for (int round = 0; round < 300; ++round) {
        const std::size_t i = random() % expected.size();
        ASSERT_EQ(Describe(job.Lines, job.Lines.At(i)), expected[i]) << i;
    }
}

TEST(TimeOrderedLines, StartsOverWhenTheRecordThinsOut) {
    FedJob job(OutputCapture::kDefaultMemoryLimit, 16);
    std::vector<std::string> perStream[2];
    for (int i = 0; i < 200; ++i) {
        const int stream = (i / 3) % 2; // runs of three lines of one stream
        const std::string text = "line " + std::to_string(i);
        job.Write(stream, text + "\n", i * 1000);
        perStream[stream].push_back(text);
        if (i == 10)
            job.Lines.IndexAll();
    }
    job.Finish();
    job.Lines.IndexAll();
    EXPECT_GE(job.Lines.Restarts(), 1u);
    ASSERT_EQ(job.Lines.Count(), 200u);
    // Every line once, each stream's in its own order; stretches that hold both streams
    // give standard output first.
    std::vector<std::string> found[2];
    for (std::size_t i = 0; i < job.Lines.Count(); ++i) {
        const TimeOrderedLines::Line line = job.Lines.At(i);
        found[line.Stream].push_back(job.Lines.Text(line));
    }
    EXPECT_EQ(found[0], perStream[0]);
    EXPECT_EQ(found[1], perStream[1]);
}

} // namespace
