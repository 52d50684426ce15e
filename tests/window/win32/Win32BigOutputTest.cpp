// A 20 MiB output in the real Win32 window, fed as a run feeds it and spilled to the
// capture's file: it shows whole, Ctrl+End shows its last line, an edit typed there reads
// back, undo and redo restore the exact bytes, and the process's memory stays far below
// the output's size all along.
#include "OutputCapture.h"
#include "ScreenPicture.h"
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kOutputBytes = std::size_t(20) << 20;
// The capture keeps this much in memory and the rest in its file.
constexpr std::size_t kCaptureMemory = std::size_t(1) << 20;
// By then the box has shown the output in its EDIT and handed it to the view: what the
// process holds from there on must not grow with the output.
constexpr std::size_t kSettledBytes = std::size_t(4) << 20;

// The memory the process has committed for itself. (Wine reports it as the page file
// usage and leaves PrivateUsage at 0.)
std::size_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
    return std::max<std::size_t>(counters.PrivateUsage, counters.PagefileUsage);
}

// The dark (text) pixels that the screen shows in the lowest `height` pixels of `view`.
int DarkPixelsAtTheBottom(HWND view, int height) {
    RECT area = {};
    GetClientRect(view, &area);
    area.top = std::max(area.top, area.bottom - height);
    MapWindowPoints(view, nullptr, reinterpret_cast<POINT*>(&area), 2);
    const std::vector<char> pixels = ScreenPixels(area);
    int dark = 0;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        const auto brightness = static_cast<unsigned char>(pixels[i]) +
                                static_cast<unsigned char>(pixels[i + 1]) +
                                static_cast<unsigned char>(pixels[i + 2]);
        dark += brightness < 200;
    }
    return dark;
}

// Characters typed as an ANSI window procedure gets them. (Posted, Wine would convert a
// lone lead byte on its way through the queue.)
void Send(HWND control, UINT message, WPARAM value) {
    SendMessageA(control, message, value, 1);
}

class Win32BigOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form_ = std::make_unique<TForm1>(std::vector<std::string>{"velbrask.exe"}, dialogs_);
        form_->FormCreate();
        form_->Show();
        Pump(*form_);
    }

    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(Win32BigOutputTest, ATwentyMegabyteOutputShowsWholeTakesAnEditAndUndoesIt) {
    if (GetACP() != 932)
        GTEST_SKIP() << "needs the ANSI code page 932";
    TForm1& form = *form_;
    const std::size_t before = PrivateBytes();
    ASSERT_GT(before, 0u);

    // Lines of 100 bytes, then a last line without a line break: "end 日本".
    auto capture = std::make_shared<OutputCapture>(kCaptureMemory);
    const std::string lastLine = "end \x93\xFA\x96\x7B";
    form.BeginLive(OutputBox::Output, capture);
    std::size_t peak = 0;
    std::size_t settled = 0; // the peak once the view has taken over
    for (int line = 0; capture->Size() < kOutputBytes;) {
        std::string block;
        for (int i = 0; i < 2000; ++i, ++line) {
            std::string text = "line " + std::to_string(line) + " \x93\xFA\x96\x7B ";
            text.resize(99, '.');
            block += text + "\n";
        }
        capture->Append(block.data(), block.size());
        form.LiveUpdate(OutputBox::Output);
        form.ProcessEvents();
        peak = std::max(peak, PrivateBytes());
        if (settled == 0 && capture->Size() > kSettledBytes)
            settled = peak;
    }
    capture->Append(lastLine.data(), lastLine.size());
    capture->Finish();
    form.EndLive(OutputBox::Output);
    ASSERT_TRUE(capture->Spilled());
    const std::size_t size = capture->Size();
    ASSERT_GT(size, kOutputBytes);

    HWND edit = form.Control("Memo2");
    HWND view = FindWindowExA(GetParent(edit), nullptr, BigTextView::kClassName, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(IsWindowVisible(view));
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_EQ(TextOf(edit), "");
    // The view stands where the box stands, also once the window has grown.
    RECT outer = {};
    GetWindowRect(form.Handle(), &outer);
    SetWindowPos(form.Handle(), nullptr, 0, 0, outer.right - outer.left + 80,
                 outer.bottom - outer.top + 60, SWP_NOMOVE | SWP_NOZORDER);
    Pump(form);
    RECT box = {};
    RECT shownAt = {};
    GetWindowRect(edit, &box);
    GetWindowRect(view, &shownAt);
    EXPECT_TRUE(EqualRect(&box, &shownAt));
    EXPECT_GT(box.right - box.left, 80);
    // Tab reaches the view where it reaches the box.
    SetFocus(form.Control("Memo1"));
    PressKey(form, GetFocus(), VK_TAB);
    ASSERT_EQ(GetFocus(), view);
    // The focus in the view is the box's, and going back to the box (after 停止) means
    // going back to the view.
    EXPECT_EQ(form.FocusedControl(), "Memo2");
    form.FocusButton("Button7");
    form.FocusButton("Memo2");
    EXPECT_EQ(GetFocus(), view);

    // Ctrl+Home, then Ctrl+End: the last line at the bottom, the cursor at its end.
    PressKeyWith(form, view, VK_HOME, Held::Control);
    PressKeyWith(form, view, VK_END, Held::Control);
    BigTextView* shown = BigTextView::Of(view);
    ASSERT_NE(shown, nullptr);
    const OutputText& text = shown->Text();
    ASSERT_TRUE(text.Complete());
    EXPECT_TRUE(text.Holds(*capture));
    EXPECT_EQ(shown->Cursor(), size);
    EXPECT_TRUE(shown->ShowsEnd());
    EXPECT_GT(shown->TopStart(), size - 1000);
    EXPECT_EQ(std::string(text.PieceBytes(text.Last().Start)), lastLine);
    // The screen shows text in the view's lowest row, where the last line stands.
    EXPECT_TRUE(PumpUntil(form, [&] { return DarkPixelsAtTheBottom(view, 12) > 20; }));

    // Typed at the end: a line break, letters, a double-byte character as two WM_CHARs
    // and one from the input method; BackSpace takes back the last letter.
    PressKey(form, view, VK_RETURN);
    for (const char letter : std::string("abc"))
        Send(view, WM_CHAR, static_cast<unsigned char>(letter));
    PressKey(form, view, VK_BACK);
    Send(view, WM_CHAR, 0x8A);
    Send(view, WM_CHAR, 0xBF);
    Send(view, WM_IME_CHAR, 0x8E9A);
    const std::string typed = "ab\x8A\xBF\x8E\x9A";
    ASSERT_EQ(text.Size(), size + 1 + typed.size());
    EXPECT_EQ(std::string(text.PieceBytes(text.Last().Start)), typed);
    EXPECT_EQ(std::string(text.PieceBytes(text.Previous(text.Last()).Start)), lastLine);
    EXPECT_TRUE(shown->ShowsEnd());

    // Undo takes the whole edit back, byte for byte; Ctrl+Y and Ctrl+Shift+Z redo it.
    for (int step = 0; step < 10 && text.CanUndo(); ++step)
        PressKeyWith(form, view, 'Z', Held::Control);
    EXPECT_FALSE(text.CanUndo());
    EXPECT_TRUE(text.Holds(*capture));
    EXPECT_EQ(shown->Cursor(), size);
    PressKeyWith(form, view, 'Y', Held::Control);
    EXPECT_EQ(text.Size(), size + 1 + typed.size());
    PressKeyWith(form, view, 'Z', Held::Control);
    EXPECT_TRUE(text.Holds(*capture));
    PressKeyWith(form, view, 'Z', Held::ControlShift);
    EXPECT_EQ(std::string(text.PieceBytes(text.Last().Start)), typed);

    // The output is in the capture's file, not in the process's memory: after the first
    // megabytes (the EDIT's share) memory stays flat however much more arrives.
    peak = std::max(peak, PrivateBytes());
    EXPECT_LT(peak - before, kOutputBytes / 2);
    EXPECT_LT(peak - settled, std::size_t(2) << 20);
    std::printf("[ memory ] committed before %zu, at %zu bytes %zu, peak %zu for %zu bytes\n",
                before, kSettledBytes, settled, peak, size);
}

} // namespace
