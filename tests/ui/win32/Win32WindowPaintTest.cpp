// What the screen shows of the Win32 main window after it changed size or scrolled: every
// control drawn, as a full repaint draws it.
#include "ScreenPicture.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each case builds a fresh main window. The fixture's members restore the current folder and
// answer the window's dialogs.
class Win32WindowPaintTest : public ::testing::Test {
  protected:
    // The argument list holds only the program name. After its create step the form is shown and
    // messages are pumped so it has painted before a case acts. Assigning form_ destroys any
    // earlier form.
    TForm1& Start() {
        form_ = std::make_unique<TForm1>(std::vector<std::string>{"velbrask.exe"}, dialogs_);
        form_->FormCreate();
        form_->Show();
        Pump(*form_);
        return *form_;
    }

    // The window's client area as the screen shows it, once two pictures in a row agree.
    std::vector<char> SettledPicture() {
        // GetClientRect gives client coordinates. MapWindowPoints with a count of two converts
        // both corners to screen coordinates, because pixels are read by their position on the
        // screen.
        RECT area = {};
        GetClientRect(form_->Handle(), &area);
        MapWindowPoints(form_->Handle(), nullptr, reinterpret_cast<POINT*>(&area), 2);
        std::vector<char> last;
        // Each capture is compared with the previous one, and an empty capture never counts. So at
        // least two equal, non-empty captures in a row are needed. If pumping gives up, the last
        // capture is still returned and the failure is reported.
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

// Counts the bytes that differ. Pictures of different sizes count as wholly different: sizes 12
// and 9 give 12.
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
    // The corner drag grows the window from its original size, not cumulatively: by +40/+30, then
    // +80/+60, then +120/+90. The scroll case shrinks the window to two thirds first, so a 600x400
    // window becomes 400x266, then scrolls down a line, down a page and right a page.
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
    // The picture left after each change must match, byte for byte, the one after a forced
    // repaint. That repaint invalidates and erases the window and all its children and updates
    // them at once.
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
        // Destroys the form so the next case starts from a new window.
        form_.reset();
    }
}

} // namespace
