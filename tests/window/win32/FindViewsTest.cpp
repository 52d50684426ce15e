// A find in the output boxes' two views, without the window: an EDIT's byte places in
// code page 932 text, the match selected and scrolled into view, the matches in view
// tinted (the current one in its own colour while the box has not the focus); the same in
// the large-text view.
#include "BigTextView.h"
#include "EditMatches.h"
#include "OutputCapture.h"
#include "ScreenPicture.h"
#include "TextSearch.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

template <typename Condition> bool PumpWindowsUntil(Condition done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

enum class Tint { Match, Current };

// The pixels in `window`'s client area that show a tint: the match's light yellow or the
// current match's orange, over white.
int TintedPixels(HWND window, Tint tint) {
    RECT area = {};
    GetClientRect(window, &area);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
    const std::vector<char> pixels = ScreenPixels(area);
    int count = 0;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        const auto blue = static_cast<unsigned char>(pixels[i]);
        const auto green = static_cast<unsigned char>(pixels[i + 1]);
        const auto red = static_cast<unsigned char>(pixels[i + 2]);
        if (red < 0xF0)
            continue;
        if (tint == Tint::Match ? green >= 0xD8 && green <= 0xF0 && blue >= 0x50 && blue <= 0x90
                                : green >= 0x80 && green <= 0xA8 && blue <= 0x50)
            ++count;
    }
    return count;
}

// The matches of `pattern` in `text` that overlap [from, to), as a find gives them.
std::vector<TextMatch> Occurrences(const std::string& text, const std::string& pattern,
                                   std::size_t from, std::size_t to) {
    std::vector<TextMatch> found;
    for (std::size_t at = text.find(pattern); at != std::string::npos;
         at = text.find(pattern, at + 1)) {
        if (at < to && at + pattern.size() > from)
            found.push_back({found.size(), at, pattern.size()});
    }
    return found;
}

class FindViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 320,
                                  nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override { DestroyWindow(window_); }

    HWND window_ = nullptr;
};

TEST_F(FindViewsTest, AnEditBoxSelectsByBytesOfItsCodePage932Text) {
    if (GetACP() != 932)
        GTEST_SKIP() << "needs the ANSI code page 932";
    // "日本語 abc", "検索 abc": the second "abc" starts at byte 17, after twelve characters
    // of which five are double-byte.
    const std::string text = "\x93\xfa\x96\x7b\x8c\xea abc\r\n\x8c\x9f\x8d\xf5 abc";
    HWND edit =
        CreateWindowExA(0, "EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL,
                        0, 0, 400, 280, window_, nullptr, nullptr, nullptr);
    EditMatches matches;
    matches.Attach(edit);
    EXPECT_EQ(matches.Text(), text);
    const std::size_t second = text.rfind("abc");
    ASSERT_EQ(second, 17u);

    matches.Select(second, 3);
    EXPECT_EQ(matches.SelectionStart(), second);
    // The selection is the three letters, whatever unit the control counts in.
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    std::string selected(256, '\0');
    const LRESULT line = SendMessageA(edit, EM_LINEFROMCHAR, start, 0);
    *reinterpret_cast<WORD*>(selected.data()) = 255;
    selected.resize(static_cast<std::size_t>(SendMessageA(
        edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(selected.data()))));
    const LRESULT lineStart = SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    EXPECT_EQ(end - start, 3u);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(static_cast<LRESULT>(start) - lineStart, 3); // after "検索 ", three characters
    EXPECT_EQ(selected, "\x8c\x9f\x8d\xf5 abc");

    // Typed text is seen once the box says its text changed.
    SendMessageA(edit, EM_SETSEL, 0, 0);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("\x82\xa0"));
    matches.TextChanged();
    EXPECT_EQ(matches.Text(), "\x82\xa0" + text);
    EXPECT_EQ(matches.SelectionStart(), 2u);
}

TEST_F(FindViewsTest, AnEditBoxTintsTheMatchesInViewAndTheCurrentOneApart) {
    std::string text;
    for (int line = 0; line < 200; ++line)
        text += "line " + std::to_string(line) + (line % 3 == 0 ? " needle here\r\n" : " hay\r\n");
    HWND edit =
        CreateWindowExA(0, "EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL,
                        0, 0, 400, 280, window_, nullptr, nullptr, nullptr);
    HWND other = CreateWindowExA(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE, 0, 285, 40, 20, window_,
                                 nullptr, nullptr, nullptr);
    SetFocus(other);
    EditMatches matches;
    matches.Attach(edit);
    UpdateWindow(window_);
    EXPECT_EQ(TintedPixels(edit, Tint::Match), 0);

    matches.SetMatchSource([&text](std::size_t from, std::size_t to) {
        return Occurrences(text, "needle", from, to);
    });
    EXPECT_TRUE(PumpWindowsUntil([&] { return TintedPixels(edit, Tint::Match) > 0; }));
    EXPECT_EQ(TintedPixels(edit, Tint::Current), 0);

    // A match far down: selected, scrolled into view, in the current match's colour while
    // the focus is elsewhere; with the focus the selection shows it.
    const std::size_t farMatch = text.find("line 150 needle") + 9;
    matches.Select(farMatch, 6);
    EXPECT_GT(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 120);
    EXPECT_LE(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 150);
    EXPECT_EQ(matches.SelectionStart(), farMatch);
    EXPECT_TRUE(PumpWindowsUntil([&] { return TintedPixels(edit, Tint::Current) > 0; }));
    EXPECT_GT(TintedPixels(edit, Tint::Match), 0);
    SetFocus(edit);
    EXPECT_TRUE(PumpWindowsUntil([&] { return TintedPixels(edit, Tint::Current) == 0; }));

    matches.SetMatchSource({});
    EXPECT_TRUE(PumpWindowsUntil([&] { return TintedPixels(edit, Tint::Match) == 0; }));
}

TEST_F(FindViewsTest, TheLargeTextViewHighlightsAndShowsASelectedRange) {
    auto capture = std::make_shared<OutputCapture>();
    std::string text;
    for (int line = 0; line < 5000; ++line)
        text += "line " + std::to_string(line) + (line % 7 == 0 ? " needle\n" : " hay\n");
    capture->Append(text.data(), text.size());
    BigTextView view(window_, 7);
    SetWindowPos(view.Handle(), nullptr, 0, 0, 400, 280, SWP_NOZORDER | SWP_SHOWWINDOW);
    view.SetCapture(capture);
    UpdateWindow(view.Handle());
    EXPECT_EQ(TintedPixels(view.Handle(), Tint::Match), 0);

    view.SetMatchSource([&text](std::size_t from, std::size_t to) {
        return Occurrences(text, "needle", from, to);
    });
    EXPECT_TRUE(PumpWindowsUntil([&] { return TintedPixels(view.Handle(), Tint::Match) > 0; }));

    const std::size_t farMatch = text.find("line 4004 needle") + 10;
    view.SelectRange(farMatch, 6);
    EXPECT_EQ(view.Anchor(), farMatch);
    EXPECT_EQ(view.Cursor(), farMatch + 6);
    // The match's line is on the screen: the top is above it, less than a screen away.
    EXPECT_LE(view.TopStart(), farMatch);
    EXPECT_GT(view.TopStart(), text.find("line 3970 "));
    EXPECT_TRUE(PumpWindowsUntil([&] { return TintedPixels(view.Handle(), Tint::Match) > 0; }));

    view.SetMatchSource({});
    EXPECT_TRUE(PumpWindowsUntil([&] { return TintedPixels(view.Handle(), Tint::Match) == 0; }));
}

} // namespace
