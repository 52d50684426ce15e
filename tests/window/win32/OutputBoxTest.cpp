// The output box over a real multi-line EDIT: the capture's text with CR LF, never half a
// double-byte character, the old text kept until output arrives, nested runs, following
// the end unless the user scrolled away, and the limit said in the box.
#include "OutputBox.h"
#include "OutputCapture.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ConversionCase {
    const char* what;
    std::string bytes;
    bool complete;
    std::string shown;
    std::size_t consumed;
};

TEST(BoxTextFromCapture, MakesCrLfAndHoldsAnUnfinishedCharacter) {
    if (GetACP() != 932)
        GTEST_SKIP() << "needs the ANSI code page 932";
    const ConversionCase cases[] = {
        {"line breaks", "a\nb\n", false, "a\r\nb\r\n", 4},
        {"NUL", std::string("a\0b", 3), false, "a b", 3},
        {"whole character", "\x93\xFA", false, "\x93\xFA", 2},
        {"lead byte at the end", "ab\x93", false, "ab", 2},
        {"lead byte at the very end", "ab\x93", true, "ab\x93", 3},
        {"lead byte before a line break", "\x93\nx", false, "\x93\r\nx", 3},
        {"trail byte that looks like a backslash", "\x95\x5C\n", false, "\x95\x5C\r\n", 3},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t consumed = 0;
        EXPECT_EQ(BoxTextFromCapture(c.bytes.data(), c.bytes.size(), c.complete, consumed),
                  c.shown);
        EXPECT_EQ(consumed, c.consumed);
    }
}

class OutputBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                  nullptr, nullptr, nullptr);
        edit_ = CreateWindowExA(0, "EDIT", "old text",
                                WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 0, 0, 300, 100,
                                window_, nullptr, nullptr, nullptr);
        SendMessageA(edit_, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
        box_.Attach(edit_);
    }
    void TearDown() override { DestroyWindow(window_); }

    static std::shared_ptr<OutputCapture> Capture() { return std::make_shared<OutputCapture>(); }
    static void Add(OutputCapture& capture, const std::string& bytes) {
        capture.Append(bytes.data(), bytes.size());
    }
    std::string Shown() const { return TextOf(edit_); }
    LRESULT FirstVisibleLine() const { return SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0); }

    HWND window_ = nullptr;
    HWND edit_ = nullptr;
    LiveOutputBox box_;
};

TEST_F(OutputBoxTest, ShowsTheOutputAsItArrivesAndEndsWithExactlyIt) {
    auto capture = Capture();
    box_.Begin(capture);
    box_.Update();
    EXPECT_EQ(Shown(), "old text");

    Add(*capture, "first\nsecond \x93");
    box_.Update();
    EXPECT_EQ(Shown(), "first\r\nsecond ");
    Add(*capture, "\xFA\nthird");
    box_.Update();
    EXPECT_EQ(Shown(), "first\r\nsecond \x93\xFA\r\nthird");
    Add(*capture, "\r");
    capture->Finish();
    box_.End();
    EXPECT_EQ(Shown(), "first\r\nsecond \x93\xFA\r\nthird\r\n");
    EXPECT_FALSE(box_.IsLive());
    // The box takes typing again once the run has ended.
    EXPECT_EQ(GetWindowLongPtrA(edit_, GWL_STYLE) & ES_READONLY, 0);
}

TEST_F(OutputBoxTest, AnEmptyOutputEmptiesTheBoxAtTheEnd) {
    auto capture = Capture();
    box_.Begin(capture);
    box_.Update();
    EXPECT_EQ(Shown(), "old text");
    EXPECT_NE(GetWindowLongPtrA(edit_, GWL_STYLE) & ES_READONLY, 0);
    capture->Finish();
    box_.End();
    EXPECT_EQ(Shown(), "");
}

TEST_F(OutputBoxTest, ANestedRunShowsUntilItsEndThenTheOuterOneAgain) {
    auto outer = Capture();
    auto inner = Capture();
    box_.Begin(outer);
    Add(*outer, "outer\n");
    box_.Update();
    box_.Begin(inner);
    box_.Update();
    EXPECT_EQ(Shown(), "outer\r\n");
    Add(*inner, "inner");
    box_.Update();
    EXPECT_EQ(Shown(), "inner");
    inner->Finish();
    box_.End();
    EXPECT_EQ(Shown(), "inner");
    Add(*outer, "more");
    box_.Update();
    EXPECT_EQ(Shown(), "outer\r\nmore");
    outer->Finish();
    box_.End();
    EXPECT_EQ(Shown(), "outer\r\nmore");
}

TEST_F(OutputBoxTest, FollowsTheEndUnlessTheUserScrolledAway) {
    auto capture = Capture();
    box_.Begin(capture);
    std::string lines;
    for (int i = 0; i < 200; ++i)
        lines += "line " + std::to_string(i) + "\n";
    Add(*capture, lines);
    box_.Update();
    const LRESULT atEnd = FirstVisibleLine();
    EXPECT_GT(atEnd, 150);
    Add(*capture, lines);
    box_.Update();
    EXPECT_GT(FirstVisibleLine(), atEnd + 150);

    // Scrolled to the top, the box stays there while output arrives.
    SendMessageA(edit_, EM_LINESCROLL, 0, -FirstVisibleLine());
    ASSERT_EQ(FirstVisibleLine(), 0);
    Add(*capture, lines);
    box_.Update();
    EXPECT_EQ(FirstVisibleLine(), 0);
    capture->Finish();
    box_.End();
    EXPECT_EQ(FirstVisibleLine(), 0);
}

TEST_F(OutputBoxTest, AnOutputBeyondTheLimitIsCutAndTheBoxSaysSo) {
    auto capture = Capture();
    box_.Begin(capture);
    const std::string line(99, 'x');
    std::string block;
    for (int i = 0; i < 1000; ++i)
        block += line + "\n";
    while (capture->Size() <= LiveOutputBox::kShownLimit)
        Add(*capture, block);
    box_.Update();
    Add(*capture, "after the limit\n");
    capture->Finish();
    box_.End();
    const std::string shown = Shown();
    const std::string notice = OutputCutNotice();
    ASSERT_GT(shown.size(), notice.size());
    EXPECT_EQ(shown.substr(shown.size() - notice.size()), notice);
    // Every line shown up to the limit, as CR LF lines.
    const std::size_t lines = LiveOutputBox::kShownLimit / 100;
    EXPECT_EQ(shown.size(), lines * 101 + (LiveOutputBox::kShownLimit % 100) + notice.size());
    EXPECT_EQ(shown.find("after"), std::string::npos);
}

} // namespace
