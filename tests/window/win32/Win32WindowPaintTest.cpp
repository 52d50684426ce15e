// What the screen shows of the Win32 main window after it changed size or scrolled: every
// control drawn, as a full repaint draws it; and the text boxes following the end of
// their text with as many lines in view as fit.
#include "OutputCapture.h"
#include "ScreenPicture.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

class Win32WindowPaintTest : public ::testing::Test {
  protected:
    TForm1& Start() {
        form_ = std::make_unique<TForm1>(std::vector<std::string>{"velbrask.exe"}, dialogs_);
        form_->FormCreate();
        form_->Show();
        Pump(*form_);
        return *form_;
    }

    // The window's client area as the screen shows it, once two pictures in a row agree.
    std::vector<char> SettledPicture() {
        RECT area = {};
        GetClientRect(form_->Handle(), &area);
        MapWindowPoints(form_->Handle(), nullptr, reinterpret_cast<POINT*>(&area), 2);
        std::vector<char> last;
        const bool settled = PumpUntil(*form_, [&] {
            std::vector<char> now = ScreenPixels(area);
            const bool same = !now.empty() && now == last;
            last = std::move(now);
            return same;
        });
        EXPECT_TRUE(settled) << "the window's picture keeps changing";
        return last;
    }

    CurrentFolderKeeper folderKeeper_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

std::size_t DifferingBytes(const std::vector<char>& a, const std::vector<char>& b) {
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i];
    return differing;
}

TEST_F(Win32WindowPaintTest, AfterAResizeOrAScrollEveryControlIsDrawn) {
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
    };
    const Case cases[] = {
        {"maximized", [](HWND window) { ShowWindow(window, SW_MAXIMIZE); }},
        {"resized as by dragging its corner",
         [](HWND window) {
             RECT outer = {};
             GetWindowRect(window, &outer);
             for (int step = 1; step <= 3; ++step)
                 SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + 40 * step,
                              outer.bottom - outer.top + 30 * step,
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
        {"scrolled by its scroll bar",
         [](HWND window) {
             RECT outer = {};
             GetWindowRect(window, &outer);
             SetWindowPos(window, nullptr, 0, 0, (outer.right - outer.left) * 2 / 3,
                          (outer.bottom - outer.top) * 2 / 3,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
             SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
             SendMessageA(window, WM_VSCROLL, SB_PAGEDOWN, 0);
             SendMessageA(window, WM_HSCROLL, SB_PAGEDOWN, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        HWND window = form_->Handle();
        c.act(window);
        const std::vector<char> shown = SettledPicture();
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const std::vector<char> redrawn = SettledPicture();
        ASSERT_FALSE(redrawn.empty());
        EXPECT_EQ(DifferingBytes(shown, redrawn), 0u);
        form_.reset();
    }
}

// Lines of text that `box` has room for, from its text area and its font's line height.
LRESULT LinesThatFit(HWND box) {
    RECT area = {};
    SendMessageA(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    TEXTMETRICA metrics = {};
    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(box, WM_GETFONT, 0, 0)));
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    return (area.bottom - area.top) / metrics.tmHeight;
}

LRESULT FirstVisibleLine(HWND box) {
    return SendMessageA(box, EM_GETFIRSTVISIBLELINE, 0, 0);
}

// At the described size: the last line at the bottom of the box, as many lines as fit.
TEST_F(Win32WindowPaintTest, FollowingTheEndShowsAsManyLinesAsFit) {
    TForm1& form = Start();
    HWND output = form.Control("Memo2");
    const LRESULT fit = LinesThatFit(output);
    ASSERT_GE(fit, 2) << "the described box holds two lines";

    // A run that prints two lines: both in view.
    TemporaryFolder folder;
    SetWindowTextA(form.Control("Edit1"), HelperProgram("write_streams").c_str());
    SetWindowTextA(form.Control("Edit2"), "outhex=610A620A");
    SetWindowTextA(form.Control("Edit6"), folder.Path().c_str());
    form.Logic().Button7Click();
    ASSERT_EQ(TextOf(output), "a\r\nb\r\n");
    EXPECT_EQ(FirstVisibleLine(output), 0);

    // Live output, a line at a time: the last line at the bottom, the earlier ones above.
    auto capture = std::make_shared<OutputCapture>();
    form.BeginLive(OutputBox::Output, capture);
    for (int line = 1; line <= 5; ++line) {
        SCOPED_TRACE(line);
        const std::string text = std::to_string(line) + "\n";
        capture->Append(text.data(), text.size());
        form.LiveUpdate(OutputBox::Output);
        EXPECT_EQ(FirstVisibleLine(output), std::max<LRESULT>(0, line - fit));
    }
    capture->Finish();
    form.EndLive(OutputBox::Output);
    EXPECT_EQ(FirstVisibleLine(output), 5 - fit);

    // The input box takes the system's own keys: Ctrl+End shows its last line at the bottom.
    HWND input = form.Control("Memo1");
    ASSERT_EQ(LinesThatFit(input), fit);
    SetWindowTextA(input, "1\r\n2\r\n3");
    SetFocus(input);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(input, WM_KEYDOWN, VK_END, 1);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(FirstVisibleLine(input), 3 - fit);

    // A box too small to show all its lines shows where it stands in them.
    for (HWND box : {input, output}) {
        std::string lines;
        for (int line = 0; line < 30; ++line)
            lines += "line\r\n";
        SetWindowTextA(box, lines.c_str());
        SCROLLBARINFO bar = {};
        bar.cbSize = sizeof bar;
        ASSERT_TRUE(GetScrollBarInfo(box, OBJID_VSCROLL, &bar));
        EXPECT_GT(bar.xyThumbBottom, bar.xyThumbTop);
    }
}

} // namespace
