// The output box over a real multi-line EDIT: the capture's text with CR LF, never half a
// double-byte character, the old text kept until output arrives, nested runs, following
// the end unless the user scrolled away; a large output whole in the view over the EDIT.
#include "OutputBox.h"
#include "DecodedOutput.h"
#include "OutputCapture.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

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

// Dispatches this thread's messages (the view indexes a large text while the loop runs)
// until `done` holds or ten seconds have passed; whether it holds.
template <typename Condition> bool DispatchUntil(Condition done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Lines "line N xxx" of `width` bytes and their LF, from `first` on, `count` of them.
std::string Lines(int first, int count, std::size_t width = 99) {
    std::string lines;
    for (int i = first; i < first + count; ++i) {
        std::string line = "line " + std::to_string(i) + " ";
        line.resize(width, 'x');
        lines += line + "\n";
    }
    return lines;
}

TEST_F(OutputBoxTest, AnOutputAboveTheThresholdShowsWholeInTheViewAndFollowsItsEnd) {
    auto capture = Capture();
    box_.Begin(capture);
    int written = 0;
    while (capture->Size() <= LiveOutputBox::kLargeOutput) {
        Add(*capture, Lines(written, 1000));
        written += 1000;
        box_.Update();
    }
    ASSERT_TRUE(box_.IsLarge());
    BigTextView& view = *box_.View();
    EXPECT_EQ(GetWindowLongPtrA(edit_, GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_NE(GetWindowLongPtrA(view.Handle(), GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_EQ(Shown(), "") << "the EDIT lets go of its text";
    EXPECT_TRUE(view.IsReadOnly());
    EXPECT_TRUE(view.Follows());

    // Far beyond the EDIT's old limit of 4 MiB: every byte shows, the end in view.
    while (capture->Size() <= (std::size_t(5) << 20)) {
        Add(*capture, Lines(written, 5000));
        written += 5000;
        box_.Update();
    }
    // The rest is indexed while the loop runs; the view follows it to the end.
    EXPECT_TRUE(DispatchUntil([&] { return view.Text().Complete(); }));
    EXPECT_TRUE(view.Follows());
    EXPECT_TRUE(view.ShowsEnd());
    EXPECT_GT(view.TopStart(), capture->Size() - 100 * 100);

    // Scrolled to the top, the view stays there while output arrives.
    SendMessageA(view.Handle(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(view.TopStart(), 0u);
    Add(*capture, Lines(written, 100));
    box_.Update();
    EXPECT_EQ(view.TopStart(), 0u);
    Add(*capture, "last line");
    capture->Finish();
    box_.End();
    EXPECT_TRUE(view.Text().Holds(*capture));
    EXPECT_FALSE(view.IsReadOnly()) << "the box takes typing once the run has ended";
    EXPECT_EQ(view.TopStart(), 0u);

    // A small output goes back into the EDIT.
    auto small = Capture();
    box_.Begin(small);
    Add(*small, "small\n");
    small->Finish();
    box_.End();
    EXPECT_FALSE(box_.IsLarge());
    EXPECT_EQ(GetWindowLongPtrA(view.Handle(), GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_EQ(Shown(), "small\r\n");
}

// The box scrolled up while the output was small: the view takes over at the same line.
TEST_F(OutputBoxTest, ABoxScrolledUpKeepsItsPlaceWhenTheViewTakesOver) {
    auto capture = Capture();
    box_.Begin(capture);
    // Lines short enough not to wrap.
    Add(*capture, Lines(0, 1000, 15));
    box_.Update();
    SendMessageA(edit_, EM_LINESCROLL, 0, 10 - FirstVisibleLine());
    ASSERT_EQ(FirstVisibleLine(), 10);
    Add(*capture, Lines(1000, 70000, 15));
    box_.Update();
    ASSERT_TRUE(box_.IsLarge());
    EXPECT_EQ(box_.View()->TopStart(), 10u * 16);
    EXPECT_FALSE(box_.View()->Follows());
    capture->Finish();
    box_.End();
    EXPECT_EQ(box_.View()->TopStart(), 10u * 16);
}

TEST_F(OutputBoxTest, ANestedSmallRunShowsInTheEditAndTheLargeOuterOneAgainAfterIt) {
    auto outer = Capture();
    auto inner = Capture();
    box_.Begin(outer);
    Add(*outer, Lines(0, 12000));
    box_.Update();
    ASSERT_TRUE(box_.IsLarge());
    box_.Begin(inner);
    Add(*inner, "inner");
    box_.Update();
    EXPECT_FALSE(box_.IsLarge());
    EXPECT_EQ(Shown(), "inner");
    inner->Finish();
    box_.End();
    Add(*outer, "more");
    box_.Update();
    ASSERT_TRUE(box_.IsLarge());
    outer->Finish();
    box_.End();
    EXPECT_TRUE(box_.View()->Text().Holds(*outer));
    EXPECT_TRUE(box_.View()->ShowsEnd());
}

// A key pressed on the view, with Ctrl held or not, as its window procedure gets it.
void PressOn(HWND view, WPARAM key, bool control = false) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(keys);
    SendMessageA(view, WM_KEYDOWN, key, 1);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

std::string ClipboardText(HWND owner) {
    std::string text;
    if (!OpenClipboard(owner))
        return "(no clipboard)";
    if (HANDLE memory = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(memory));
        GlobalUnlock(memory);
    }
    CloseClipboard();
    return text;
}

TEST_F(OutputBoxTest, TheViewIsReadOnlyWhileLiveThenSelectsCopiesAndPastes) {
    auto capture = Capture();
    box_.Begin(capture);
    // Lines short enough not to wrap.
    Add(*capture, Lines(0, 70000, 15));
    box_.Update();
    ASSERT_TRUE(box_.IsLarge());
    HWND view = box_.View()->Handle();
    const OutputText& text = box_.View()->Text();
    SendMessageA(view, WM_CHAR, 'x', 1);
    PressOn(view, VK_RETURN);
    EXPECT_EQ(text.Size(), capture->Size()) << "no typing while the output grows";
    capture->Finish();
    box_.End();

    // Dragged from the first row's start to the second's: the first line, as CR LF text.
    SendMessageA(view, WM_VSCROLL, SB_TOP, 0);
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 3));
    TEXTMETRICA metrics = {};
    HDC dc = GetDC(view);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(view, WM_GETFONT, 0, 0)));
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(view, dc);
    // Half way down the second row, whatever leading the rows have.
    SendMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, 3 + metrics.tmHeight * 3 / 2));
    SendMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(0, 3 + metrics.tmHeight));
    EXPECT_EQ(box_.View()->Anchor(), 0u);
    EXPECT_EQ(box_.View()->Cursor(), 16u);
    PressOn(view, 'C', true);
    std::string first = Lines(0, 1, 15);
    first.insert(first.size() - 1, "\r");
    EXPECT_EQ(ClipboardText(view), first);

    // Pasted over the selection, then undone.
    PressOn(view, 'V', true);
    EXPECT_TRUE(text.Holds(*capture));
    PressOn(view, VK_END, true);
    PressOn(view, 'V', true);
    EXPECT_EQ(text.Size(), capture->Size() + first.size() - 1);
    EXPECT_EQ(box_.View()->Cursor(), text.Size());
    PressOn(view, 'Z', true);
    EXPECT_TRUE(text.Holds(*capture));
}

// A line of double-byte characters longer than a piece: the cut between its pieces falls
// inside a character, which still shows and steps as one.
TEST_F(OutputBoxTest, ALongLineOfDoubleByteCharactersStepsByWholeCharacters) {
    if (GetACP() != 932)
        GTEST_SKIP() << "needs the ANSI code page 932";
    auto capture = Capture();
    box_.Begin(capture);
    Add(*capture, Lines(0, 11000));
    const std::size_t lineStart = capture->Size();
    std::string line = "a";
    for (int i = 0; i < 600; ++i)
        line += "\x93\xFA";
    Add(*capture, line);
    capture->Finish();
    box_.End();
    ASSERT_TRUE(box_.IsLarge());
    HWND view = box_.View()->Handle();
    PressOn(view, VK_END, true);
    ASSERT_EQ(box_.View()->Cursor(), capture->Size());
    for (int step = 0; step < 600; ++step) {
        PressOn(view, VK_LEFT);
        const std::size_t at = box_.View()->Cursor() - lineStart;
        ASSERT_EQ(at % 2, 1u) << "step " << step << " stopped inside a character at " << at;
    }
    PressOn(view, VK_LEFT);
    EXPECT_EQ(box_.View()->Cursor(), lineStart);
}

// A decoded stream's unfinished last line is replaced as it changes, in the EDIT and in the
// view, and the box ends with exactly the decoded text.
TEST_F(OutputBoxTest, ADecodedStreamReplacesItsUnfinishedLine) {
    struct Step {
        std::string raw;
        std::string shownEnd; // the end of the text shown after the update
    };
    const std::vector<Step> steps = {
        {"first\nprog 1", "first\nprog 1"},
        {"\rprog 22", "first\nprog 22"},
        {"\r\x1b[32mprog 33\x1b[0m", "first\nprog 33"},
        {"\nlast\n", "first\nprog 33\nlast\n"},
    };
    // A small stream shows in the EDIT until its colours need the view; one that starts
    // with a large committed text shows in the view throughout.
    for (const std::string& before :
         {std::string(), std::string(LiveOutputBox::kLargeOutput, 'x')}) {
        SCOPED_TRACE(before.empty() ? "EDIT" : "view");
        auto raw = std::make_shared<OutputCapture>(OutputCapture::kDefaultMemoryLimit,
                                                   DefaultSpillLimits(),
                                                   OutputCapture::LineBreaks::AsReceived);
        auto decoded = std::make_shared<DecodedOutput>(raw, TerminalOptions{true});
        Add(*raw, before + "\n");
        box_.BeginDecoded(decoded);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.raw);
            Add(*raw, step.raw);
            while (decoded->CatchUp(DecodedOutput::kReadBlock)) {
            }
            box_.Update();
            std::string shown = box_.IsLarge() ? box_.View()->Text().ReadAll() : Shown();
            if (!box_.IsLarge()) {
                // The EDIT's CR LF, as the decoded text's LF.
                for (std::size_t at; (at = shown.find("\r\n")) != std::string::npos;)
                    shown.erase(at, 1);
            }
            ASSERT_GE(shown.size(), step.shownEnd.size());
            EXPECT_EQ(shown.substr(shown.size() - step.shownEnd.size()), step.shownEnd);
            EXPECT_EQ(shown.size(), before.size() + 1 + step.shownEnd.size());
        }
        raw->Finish();
        while (!decoded->Finished())
            decoded->CatchUp(DecodedOutput::kReadBlock);
        box_.End();
        // The coloured line took the output into the view, whatever its size.
        ASSERT_TRUE(box_.IsLarge());
        EXPECT_EQ(box_.View()->Text().ReadAll(), before + "\nfirst\nprog 33\nlast\n");
    }
}

} // namespace
