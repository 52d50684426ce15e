// The output text's index and reading: pieces found as the plain way finds them across
// the index's stretches, built in slices, over bytes handed over or a capture that grows
// or lies in its file.
#include "OutputText.h"

#include "OutputCapture.h"
#include "OutputTextTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

void IndexInSlices(OutputText& model, std::size_t budget) {
    for (int slices = 0; !model.Complete(); ++slices) {
        ASSERT_LT(slices, 1000000) << "the index does not come to an end";
        model.IndexOn(budget);
    }
}

std::shared_ptr<OutputCapture> SpillingCapture() {
    // Spills beyond 1 MiB of memory: most of a large text is read from the file.
    return std::make_shared<OutputCapture>(std::size_t(1) << 20);
}

} // namespace

struct IndexCase {
    const char* Name;
    std::string Text;
    std::size_t Budget;
};

class OutputTextIndex : public testing::TestWithParam<IndexCase> {};

// Slices of any budget find the same pieces, over bytes handed over and over a capture
// read from its file.
TEST_P(OutputTextIndex, FindsEveryPiece) {
    const IndexCase& c = GetParam();
    OutputText handed;
    handed.SetBytes(std::string(c.Text));
    IndexInSlices(handed, c.Budget);
    ExpectIndexOf(handed, c.Text);

    auto capture = SpillingCapture();
    ASSERT_TRUE(capture->Append(c.Text.data(), c.Text.size()));
    capture->Finish();
    OutputText captured;
    captured.SetCapture(capture);
    IndexInSlices(captured, c.Budget);
    ExpectIndexOf(captured, c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutputTextIndex,
    testing::Values(
        IndexCase{"Empty", "", 1}, IndexCase{"OneLineBreak", "\n", 1},
        IndexCase{"NoFinalBreak", "ab\ncd", 1},
        // Exactly one and one more than a piece, with and without the line break.
        IndexCase{"PieceLong", std::string(OutputText::kMaxPieceBytes, 'x'), 7},
        IndexCase{"PieceLongWithBreak", std::string(OutputText::kMaxPieceBytes, 'x') + "\n", 7},
        IndexCase{"BreakAfterPiece", std::string(OutputText::kMaxPieceBytes, 'x') + "\nz", 7},
        // A four-byte character across every cut of a long line.
        IndexCase{"CharactersOnCuts",
                  std::string(OutputText::kMaxPieceBytes - 2, 'a') +
                      [] {
                          std::string s;
                          for (int i = 0; i < 2000; ++i)
                              s += "\xF0\x9F\x98\x80";
                          return s;
                      }(),
                  100},
        // Many stretches of mixed lines, in small and large slices.
        IndexCase{"MixedSmallSlices", MixedLines(5 * OutputText::kStretchBytes + 123), 4096},
        IndexCase{"MixedLargeSlices", MixedLines(3 * OutputText::kReadBlock, 7), 1u << 20},
        // One line far longer than a read block.
        IndexCase{"OneLongLine", std::string(3 * OutputText::kReadBlock + 5, 'q'), 65536}),
    [](const testing::TestParamInfo<IndexCase>& param) { return std::string(param.param.Name); });

// A capture that grows while it is shown: each Grow takes in the new bytes, the piece at
// the end grows with them, and the index goes on from where it stood.
TEST(OutputText, FollowsAGrowingCapture) {
    const std::string text = MixedLines(3 * OutputText::kStretchBytes, 3);
    auto capture = SpillingCapture();
    OutputText model;
    model.SetCapture(capture);
    EXPECT_FALSE(model.Grow());
    std::size_t chunk = 1;
    for (std::size_t at = 0; at < text.size(); at += chunk, chunk = chunk * 3 + 1) {
        const std::size_t part = std::min(chunk, text.size() - at);
        ASSERT_TRUE(capture->Append(text.data() + at, part));
        ASSERT_TRUE(model.Grow());
        IndexInSlices(model, 10000);
        // A piece cut short by the end of what arrived is the last one found.
        ASSERT_EQ(model.Size(), at + part);
        ASSERT_EQ(model.Last().Start, PieceStarts(text.substr(0, at + part)).back());
    }
    capture->Finish();
    model.Grow();
    IndexInSlices(model, 10000);
    ExpectIndexOf(model, text);
    EXPECT_TRUE(model.Holds(*capture));
    EXPECT_EQ(model.ReadAll(), text);
}

// An edited text no longer follows its capture: what the user changed stays.
TEST(OutputText, StopsFollowingOnceEdited) {
    auto capture = SpillingCapture();
    capture->Append("one\ntwo\n", 8);
    OutputText model;
    model.SetCapture(capture);
    model.Replace(0, 3, "ONE");
    capture->Append("three\n", 6);
    EXPECT_FALSE(model.Grow());
    EXPECT_EQ(model.ReadAll(), "ONE\ntwo\n");
}

// A text far larger than its memory (64 MiB in a capture's file) is indexed, read, edited
// at both ends, emptied and restored by undo, and holds no more than a few MiB besides
// the capture all the while.
TEST(OutputText, ReadsAndEditsASpilledTextInBoundedMemory) {
    const std::size_t lines = (std::size_t(64) << 20) / 64;
    auto capture = SpillingCapture();
    std::string line(63, '.');
    line += '\n';
    for (std::size_t n = 0; n < lines; ++n) {
        const std::string number = std::to_string(n);
        line.replace(0, number.size(), number);
        ASSERT_TRUE(capture->Append(line.data(), line.size()));
    }
    capture->Finish();
    ASSERT_TRUE(capture->Spilled());
    const std::size_t bound = std::size_t(4) << 20;

    OutputText model;
    model.SetCapture(capture);
    IndexInSlices(model, 8u << 20);
    EXPECT_EQ(model.PieceCount(), lines + 1);
    EXPECT_LT(model.HeldBytes(), bound);
    const std::string middle = std::to_string(lines / 2);
    EXPECT_EQ(
        std::string(model.PieceBytes(model.Numbered(lines / 2).Start)).substr(0, middle.size()),
        middle);

    const std::size_t size = model.Size();
    model.Replace(size - 64, 64, "last\n");
    model.Replace(0, 0, "first\n");
    EXPECT_EQ(model.PieceCount(), lines + 2);
    EXPECT_EQ(std::string(model.PieceBytes(model.Numbered(lines).Start)), "last");
    model.Replace(0, model.Size(), "");
    EXPECT_EQ(model.Size(), 0u);
    EXPECT_LT(model.HeldBytes(), bound);
    for (int steps = 0; steps < 3; ++steps)
        ASSERT_TRUE(model.Undo());
    EXPECT_TRUE(model.Holds(*capture));
    IndexInSlices(model, 8u << 20);
    EXPECT_EQ(model.PieceCount(), lines + 1);
    EXPECT_LT(model.HeldBytes(), bound);
}

TEST(OutputText, GivesTheStylesOfAStretchClippedAndDropsThemOnEdit) {
    OutputText text;
    text.SetBytes("red plain blue\n");
    TextStyle red, blue;
    red.Foreground = TextColour::FromPalette(1);
    blue.Foreground = TextColour::FromPalette(4);
    text.SetStyles({{0, 3, red}, {10, 14, blue}});

    std::vector<StyleRun> runs;
    text.StylesIn(2, 12, runs);
    EXPECT_EQ(runs, (std::vector<StyleRun>{{2, 3, red}, {10, 12, blue}}));
    text.StylesIn(3, 10, runs);
    EXPECT_TRUE(runs.empty());

    text.Replace(4, 0, "x");
    text.StylesIn(0, text.Size(), runs);
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(text.HasStyles());
}
