// The arrival record: reads of one stream within a millisecond share an entry, times
// never run back, and a full record thins itself out within its limit, keeping the order
// of the streams exact while same-stream joins suffice.
#include "ArrivalRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Clock = ArrivalRecord::Clock;

// Each entry as "<streams grown>:<out end>/<err end>@<microseconds>".
std::vector<std::string> Shown(const ArrivalRecord& record) {
    std::vector<std::string> shown;
    std::uint64_t before[2] = {0, 0};
    for (const ArrivalRecord::Entry& entry : record.Entries(0, record.Count())) {
        std::string grown = std::string(entry.End[0] != before[0] ? "O" : "") +
                            (entry.End[1] != before[1] ? "E" : "");
        shown.push_back(grown + ":" + std::to_string(entry.End[0]) + "/" +
                        std::to_string(entry.End[1]) + "@" + std::to_string(entry.Microseconds));
        before[0] = entry.End[0];
        before[1] = entry.End[1];
    }
    return shown;
}

TEST(ArrivalRecord, JoinsReadsOfOneStreamWithinAMillisecond) {
    const Clock::time_point start = Clock::now();
    ArrivalRecord record(100, start);
    auto at = [&](int microseconds) { return start + std::chrono::microseconds(microseconds); };
    record.Note(0, 5, at(100));
    record.Note(0, 9, at(900));   // same millisecond, same stream: joined
    record.Note(0, 9, at(950));   // nothing new: nothing noted
    record.Note(1, 3, at(990));   // the other stream: an entry of its own
    record.Note(1, 4, at(1100));  // the next millisecond
    record.Note(0, 12, at(1200)); // standard output again
    record.Note(1, 6, at(1000));  // a clock reading from before: the time does not run back
    EXPECT_EQ(Shown(record), (std::vector<std::string>{"O:9/0@100", "E:9/3@990", "E:9/4@1100",
                                                       "O:12/4@1200", "E:12/6@1200"}));
    EXPECT_EQ(record.Generation(), 0u);
    EXPECT_FALSE(record.Finished());
    record.Finish();
    EXPECT_TRUE(record.Finished());
}

// The order in which the streams took turns, each turn once.
std::string Turns(const ArrivalRecord& record) {
    std::string turns, last;
    for (const std::string& entry : Shown(record)) {
        const std::string grown = entry.substr(0, entry.find(':'));
        if (grown != last)
            turns += grown + " ";
        last = grown;
    }
    return turns;
}

TEST(ArrivalRecord, ThinsOutWithinItsLimit) {
    const Clock::time_point start = Clock::now();
    // Runs of several reads of one stream, each in a millisecond of its own: joining them
    // keeps the streams' turns exact.
    ArrivalRecord runs(16, start);
    std::string expectedTurns;
    std::uint64_t size[2] = {0, 0};
    for (int i = 0; i < 60; ++i) {
        const int stream = (i / 5) % 2;
        if (i % 5 == 0)
            expectedTurns += stream == 0 ? "O " : "E ";
        runs.Note(stream, size[stream] += 10, start + std::chrono::milliseconds(i));
    }
    EXPECT_LE(runs.Count(), 16u);
    EXPECT_GE(runs.Generation(), 1u);
    EXPECT_EQ(Turns(runs), expectedTurns);
    const ArrivalRecord::Entry last = runs.Entries(runs.Count() - 1, 1).front();
    EXPECT_EQ(last.End[0], size[0]);
    EXPECT_EQ(last.End[1], size[1]);
    EXPECT_EQ(runs.Entries(0, 1).front().Microseconds, 0);

    // Streams that take turns at every read cannot be joined so: pairs of entries are,
    // and every byte is still covered, in order.
    ArrivalRecord turns(16, start);
    for (int i = 0; i < 1000; ++i)
        turns.Note(i % 2, static_cast<std::uint64_t>(i / 2 + 1),
                   start + std::chrono::milliseconds(i));
    EXPECT_LE(turns.Count(), 16u);
    std::uint64_t before[2] = {0, 0};
    for (const ArrivalRecord::Entry& entry : turns.Entries(0, turns.Count())) {
        EXPECT_GE(entry.End[0], before[0]);
        EXPECT_GE(entry.End[1], before[1]);
        before[0] = entry.End[0];
        before[1] = entry.End[1];
    }
    EXPECT_EQ(before[0], 500u);
    EXPECT_EQ(before[1], 500u);
}

} // namespace
