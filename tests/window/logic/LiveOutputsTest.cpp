// The stack of live outputs every front end's output box follows: a capture shows once it
// has bytes, a nested run's capture until it ends, then the outer one's again from its
// start.
#include "LiveOutputs.h"

#include "OutputCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::shared_ptr<OutputCapture> Capture(const char* text = "") {
    auto capture = std::make_shared<OutputCapture>();
    capture->Append(text, std::char_traits<char>::length(text));
    return capture;
}

using Step = LiveOutputs::Step;

} // namespace

TEST(LiveOutputs, NestedRunShowsUntilItEndsThenTheOuterOneAgain) {
    LiveOutputs live;
    EXPECT_EQ(live.Update(), Step::None);
    const auto outer = Capture();
    live.Begin(outer);
    EXPECT_TRUE(live.IsLive());
    // The box keeps its text until the capture first has bytes.
    EXPECT_EQ(live.Update(), Step::None);
    outer->Append("a", 1);
    EXPECT_EQ(live.Update(), Step::Show);
    EXPECT_EQ(live.Update(), Step::Grow);

    const auto inner = Capture();
    live.Begin(inner);
    EXPECT_EQ(live.Current(), inner);
    EXPECT_EQ(live.Update(), Step::None); // still the outer run's text
    inner->Append("b", 1);
    EXPECT_EQ(live.Update(), Step::Show);
    const LiveOutputs::Ended innerEnd = live.End();
    EXPECT_EQ(innerEnd.Capture, inner);
    EXPECT_TRUE(innerEnd.Shown);

    EXPECT_EQ(live.Current(), outer);
    EXPECT_EQ(live.Update(), Step::Show); // from its start again
    EXPECT_EQ(live.Update(), Step::Grow);
    // Its text replaced by other means, the box shows the capture again.
    live.Hidden();
    EXPECT_EQ(live.Update(), Step::Show);
    const LiveOutputs::Ended outerEnd = live.End();
    EXPECT_EQ(outerEnd.Capture, outer);
    EXPECT_TRUE(outerEnd.Shown);
    EXPECT_FALSE(live.IsLive());
    EXPECT_EQ(live.Current(), nullptr);
    EXPECT_EQ(live.End().Capture, nullptr);
}

// A run that ends before its capture had bytes was never shown: the box then takes its
// (empty) text whole.
TEST(LiveOutputs, RunEndedBeforeAnyBytesWasNotShown) {
    LiveOutputs live;
    const auto silent = Capture();
    live.Begin(silent);
    EXPECT_EQ(live.Update(), Step::None);
    const LiveOutputs::Ended ended = live.End();
    EXPECT_EQ(ended.Capture, silent);
    EXPECT_FALSE(ended.Shown);
}
