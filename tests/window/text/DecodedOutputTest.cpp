// A stream's raw capture decoded as it grows, shown through an OutputText: escape
// sequences and characters cut between chunks and across the raw capture's memory and
// file, CR, BS and LF mixes with overwriting on and off, the box's text, styles and index
// after every step against the stream decoded whole, a progress line of 10,000 updates,
// and a snapshot taken while the tail still changes.
#include "DecodedOutput.h"
#include "OutputCapture.h"
#include "OutputText.h"
#include "OutputTextTestSupport.h"
#include "TerminalTestSupport.h"
#include "TextSnapshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Small enough that the memory reserved for each capture costs nothing under sanitizers.
constexpr std::size_t kSomeMemory = 1 << 20;

std::shared_ptr<OutputCapture> RawCapture(std::size_t memory = kSomeMemory) {
    return std::make_shared<OutputCapture>(memory, DefaultSpillLimits(),
                                           OutputCapture::LineBreaks::AsReceived);
}

std::vector<StyleRun> AllStyles(const OutputText& text) {
    std::vector<StyleRun> runs;
    text.StylesIn(0, text.Size(), runs);
    std::vector<StyleRun> joined;
    for (const StyleRun& run : runs)
        AddShownRun(joined, run);
    return joined;
}

// The box follows the decoded output: what it shows, its styles and its index are those
// of the decoded text at every step.
void ExpectShows(OutputText& box, const DecodedOutput& decoded) {
    const std::string text = decoded.Text();
    ASSERT_EQ(box.ReadAll(), text);
    box.IndexAll();
    ExpectIndexOf(box, text);
}

void CatchUpWhole(DecodedOutput& decoded, OutputText& box) {
    while (!decoded.Finished()) {
        decoded.CatchUp(7);
        box.Grow();
    }
}

const std::string kRed = "\x1b[31m";
const std::string kReset = "\x1b[0m";

} // namespace

struct StreamCase {
    const char* Name;
    std::string Bytes;
};

class DecodedStreams : public testing::TestWithParam<StreamCase> {};

// Every cut into two chunks, the raw capture in memory or spilled after 5 bytes, both
// overwrite options: the box ends with the text and styles of the stream decoded whole,
// and shows the decoded text correctly indexed after each chunk.
TEST_P(DecodedStreams, ShowAsTheStreamDecodedWhole) {
    const std::string& bytes = GetParam().Bytes;
    for (const bool overwrite : {true, false}) {
        TerminalOptions options;
        options.Overwrite = overwrite;
        const Shown whole = Decode(bytes, options);
        for (const std::size_t memory : {kSomeMemory, std::size_t(5)}) {
            for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
                SCOPED_TRACE("overwrite " + std::to_string(overwrite) + ", memory " +
                             std::to_string(memory) + ", cut " + std::to_string(cut));
                auto raw = RawCapture(memory);
                // The shown text and its runs spill alike.
                auto decoded = std::make_shared<DecodedOutput>(raw, options, memory, memory);
                OutputText box;
                box.SetDecoded(decoded);
                raw->Append(bytes.data(), cut);
                decoded->CatchUp(SIZE_MAX);
                box.Grow();
                ExpectShows(box, *decoded);
                raw->Append(bytes.data() + cut, bytes.size() - cut);
                decoded->CatchUp(SIZE_MAX);
                box.Grow();
                ExpectShows(box, *decoded);
                raw->Finish();
                CatchUpWhole(*decoded, box);
                ASSERT_EQ(box.ReadAll(), whole.Text);
                ASSERT_EQ(AllStyles(box), whole.Styles);
                ASSERT_EQ(raw->Text(), bytes); // the raw bytes stay as they came
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodedStreams,
    testing::Values(
        StreamCase{"ColouredLines", "plain " + kRed + "red" + kReset + " plain\n" + kRed +
                                        "all red\n" + kReset + "\x1b[1;38;5;208mbold\x1b[m\n"},
        StreamCase{"TrueColourCut", "\x1b[38;2;10;200;30mgreen\x1b[39m\n"},
        StreamCase{"HiddenSequences", "\x1b]0;title\x07"
                                      "a\x1b[2Jb\x1b]8;;file:///x\x1b\\link"
                                      "\x1b]8;;\x1b\\\n"},
        StreamCase{"Progress", "step 1/3\rstep 2/3\r" + kRed + "step 3/3" + kReset + "\ndone\n"},
        StreamCase{"ProgressLeftOpen", "a\nload 10%\r\x1b[2Kload 90%\b\b\b95%"},
        StreamCase{"CrLfAndLoneCr", "one\r\ntwo\rthree\n\r\nfour\r"},
        StreamCase{"Utf8", "\xe6\x97\xa5\xe6\x9c\xac\r\xe8\xaa\x9e\n"}),
    [](const testing::TestParamInfo<StreamCase>& param) { return param.param.Name; });

// A line longer than a piece, redrawn: the pieces of the tail are indexed anew each time.
TEST(DecodedOutput, ALongProgressLineIsIndexedAnewAtEachRedraw) {
    auto raw = RawCapture(64);
    auto decoded = std::make_shared<DecodedOutput>(raw, TerminalOptions(), kSomeMemory);
    OutputText box;
    box.SetDecoded(decoded);
    raw->Append("head\n", 5);
    decoded->CatchUp(SIZE_MAX);
    box.Grow();
    for (std::size_t length : {3000u, 1500u, 2500u, 10u, 2100u}) {
        // Erased first, so that the line gets shorter too.
        const std::string line =
            "\r\x1b[2K" + std::string(length, static_cast<char>('a' + length % 26));
        raw->Append(line.data(), line.size());
        decoded->CatchUp(SIZE_MAX);
        box.Grow();
        ASSERT_EQ(box.GrewFrom(), 5u);
        ExpectShows(box, *decoded);
    }
}

// 10,000 updates of one progress line, in the raw capture spilled, leave one line in the
// box; the raw capture still holds every update.
TEST(DecodedOutput, TenThousandUpdatesOfOneLineLeaveOneLine) {
    auto raw = RawCapture(1024);
    std::string updates;
    for (int n = 1; n <= 10000; ++n)
        updates += "\r" + kRed + "progress " + std::to_string(n) + "/10000" + kReset;
    raw->Append(updates.data(), updates.size());
    raw->Append("\n", 1);
    raw->Finish();
    auto decoded = std::make_shared<DecodedOutput>(raw, TerminalOptions(), kSomeMemory);
    OutputText box;
    box.SetDecoded(decoded);
    while (!decoded->Finished()) {
        decoded->CatchUp(4096);
        box.Grow();
    }
    EXPECT_EQ(box.ReadAll(), "progress 10000/10000\n");
    box.IndexAll();
    EXPECT_EQ(box.PieceCount(), 2u); // the line and the empty one after it
    EXPECT_EQ(AllStyles(box).size(), 1u);
    EXPECT_EQ(raw->Size(), updates.size() + 1);
}

// Find and save read a snapshot on other threads: it keeps the tail as it stood, while
// the box goes on with the tail replaced.
TEST(DecodedOutput, ASnapshotKeepsTheTailAsItStood) {
    auto raw = RawCapture(8);
    auto decoded = std::make_shared<DecodedOutput>(raw, TerminalOptions(), kSomeMemory);
    OutputText box;
    box.SetDecoded(decoded);
    const std::string first = "line one\nsaving 50%";
    raw->Append(first.data(), first.size());
    decoded->CatchUp(SIZE_MAX);
    box.Grow();
    const std::shared_ptr<TextSnapshot> before = box.Snapshot();
    raw->Append("\rsaving 99%", 11);
    decoded->CatchUp(SIZE_MAX);
    box.Grow();
    EXPECT_EQ(before->ReadAll(), "line one\nsaving 50%");
    EXPECT_EQ(box.Snapshot()->ReadAll(), "line one\nsaving 99%");
    EXPECT_EQ(box.ReadAll(), "line one\nsaving 99%");
}

// An edit stops the following and drops the styles, as for any text.
TEST(DecodedOutput, AnEditedBoxNoLongerFollowsNorDrawsStyles) {
    auto raw = RawCapture();
    auto decoded = std::make_shared<DecodedOutput>(raw, TerminalOptions(), kSomeMemory);
    OutputText box;
    box.SetDecoded(decoded);
    const std::string text = kRed + "red\n" + kReset + "50%";
    raw->Append(text.data(), text.size());
    decoded->CatchUp(SIZE_MAX);
    box.Grow();
    EXPECT_TRUE(box.HasStyles());
    box.Replace(0, 1, "R");
    EXPECT_FALSE(box.HasStyles());
    EXPECT_TRUE(AllStyles(box).empty());
    raw->Append("\r60%", 4);
    decoded->CatchUp(SIZE_MAX);
    EXPECT_FALSE(box.Grow());
    EXPECT_EQ(box.ReadAll(), "Red\n50%");
}

// Other options over the same raw capture: the same bytes shown the other way.
TEST(DecodedOutput, ANewObjectRendersTheSameRawBytesWithOtherOptions) {
    auto raw = RawCapture();
    const std::string bytes = "10%\r20%\r30%\nok\n";
    raw->Append(bytes.data(), bytes.size());
    raw->Finish();
    for (const bool overwrite : {true, false}) {
        TerminalOptions options;
        options.Overwrite = overwrite;
        DecodedOutput decoded(raw, options, kSomeMemory);
        while (!decoded.Finished())
            decoded.CatchUp(SIZE_MAX);
        EXPECT_EQ(decoded.Text(), overwrite ? "30%\nok\n" : "10%\n20%\n30%\nok\n");
    }
}
