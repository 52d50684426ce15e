// The compact store of style runs against a plain vector of the same runs: random
// stretches of a seeded run list, in memory and spilled, with the checkpoints thinned, and
// more distinct styles than the table keeps.
#include "StyleRunStore.h"
#include "TerminalTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Runs with gaps, touching runs in one style (which join) and in other styles, a few
// palette styles used again and again and many 24-bit ones.
std::vector<StyleRun> RandomRuns(std::mt19937& random, std::size_t count) {
    std::vector<StyleRun> runs;
    std::size_t at = 0;
    for (std::size_t n = 0; n < count; ++n) {
        at += random() % 3 == 0 ? 0 : random() % 200;
        StyleRun run;
        run.Start = at;
        run.End = at + 1 + random() % 90;
        if (random() % 4 == 0) {
            run.Style.Foreground = TextColour::FromRgb(static_cast<unsigned>(random() % 256),
                                                       static_cast<unsigned>(random() % 256),
                                                       static_cast<unsigned>(n % 256));
        } else {
            run.Style.Foreground = TextColour::FromPalette(static_cast<unsigned>(random() % 6));
            run.Style.Bold = random() % 2 == 0;
            run.Style.Underline = random() % 5 == 0;
        }
        runs.push_back(run);
        at = run.End;
    }
    return runs;
}

std::vector<StyleRun> Plainly(const std::vector<StyleRun>& joined, std::size_t from,
                              std::size_t to) {
    std::vector<StyleRun> out;
    for (const StyleRun& run : joined) {
        if (run.End > from && run.Start < to)
            out.push_back(StyleRun{std::max(run.Start, from), std::min(run.End, to), run.Style});
    }
    return out;
}

} // namespace

struct StoreCase {
    const char* Name;
    std::size_t Memory;
    std::size_t MaxCheckpoints;
    std::size_t Runs;
};

class StyleRunStores : public testing::TestWithParam<StoreCase> {};

TEST_P(StyleRunStores, GiveTheRunsOfAnyStretch) {
    const StoreCase& c = GetParam();
    std::mt19937 random(23);
    const std::vector<StyleRun> runs = RandomRuns(random, c.Runs);
    std::vector<StyleRun> joined;
    StyleRunStore store(c.Memory, c.MaxCheckpoints);
    for (const StyleRun& run : runs) {
        store.Add(run);
        AddShownRun(joined, run);
    }
    ASSERT_EQ(store.End(), joined.back().End);
    const std::size_t end = joined.back().End + 10;
    std::vector<StyleRun> found;
    for (int n = 0; n < 400; ++n) {
        const std::size_t from = random() % end;
        const std::size_t to = from + 1 + random() % (n % 10 == 0 ? end : 2000);
        found.clear();
        store.RunsIn(from, to, found);
        ASSERT_EQ(found, Plainly(joined, from, to)) << "[" << from << ", " << to << ")";
    }
    found.clear();
    store.RunsIn(0, end, found);
    EXPECT_EQ(found, joined);
    EXPECT_EQ(store.Error(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, StyleRunStores,
    testing::Values(StoreCase{"InMemory", StyleRunStore::kDefaultMemory,
                              StyleRunStore::kMaxCheckpoints, 3000},
                    StoreCase{"Spilled", 100, StyleRunStore::kMaxCheckpoints, 3000},
                    StoreCase{"ThinnedCheckpoints", 1000, 4, 3000},
                    StoreCase{"BeyondTheStyleTable", 4096, 64, StyleRunStore::kMaxTableStyles * 6}),
    [](const testing::TestParamInfo<StoreCase>& param) { return param.param.Name; });

// A run costs a few bytes: the point of the store.
TEST(StyleRunStore, KeepsPaletteRunsInAFewBytesEach) {
    StyleRunStore store;
    StyleRun run;
    run.Style.Foreground = TextColour::FromPalette(1);
    for (std::size_t n = 0; n < 10000; ++n) {
        run.Start = n * 20;
        run.End = run.Start + 5;
        store.Add(run);
    }
    EXPECT_LE(store.StoredBytes(), 10000u * 4);
}
