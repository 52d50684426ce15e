// The About box shown for real: its texts, size and place, and the keys that close it.
#include "DialogScript.h"
#include "Unit2.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// True when some entry equals text exactly. The labels are checked by membership, so the order in
// which child windows are enumerated does not matter.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Converts a size given at 96 dpi to the vertical dpi of the window's device context (nullptr
// gives the screen's). MulDiv rounds, so at 120 dpi 249 becomes 311.
int Scaled(HWND window, int pixels) {
    const HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    return MulDiv(pixels, dpi, 96);
}

TEST(AboutBox, ShowsItsLabelsAndStaysOpenOnEscapeUntilEnter) {
    HWND box = nullptr;
    std::vector<std::string> texts;
    RECT client{};
    RECT okPlace{};
    LONG_PTR okStyle = 0;
    LOGFONTA font{};
    bool openAfterEscape = false;
    // The first step returns false until the box is visible. It records everything before pressing
    // Escape, because the second step ends the box with Enter.
    DialogScript script({
        [&] {
            box = FindShownWindow(TAboutBox::Caption);
            if (box == nullptr)
                return false;
            texts = ControlTexts(box);
            GetClientRect(box, &client);
            const HWND ok = GetDlgItem(box, IDOK);
            GetWindowRect(ok, &okPlace);
            // GetWindowRect gives screen coordinates. Mapping both corners into the box turns them
            // into client coordinates, the frame the expected OK button place is given in.
            MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&okPlace), 2);
            okStyle = GetWindowLongPtrA(ok, GWL_STYLE);
            const auto okFont = reinterpret_cast<HFONT>(SendMessageA(ok, WM_GETFONT, 0, 0));
            GetObjectA(okFont, sizeof font, &font);
            PressKey(VK_ESCAPE);
            return true;
        },
        [&] {
            // This runs on a later tick, after the Escape has been handled, so a box still shown
            // here means Escape did not close it.
            openAfterEscape = IsWindow(box) && IsWindowVisible(box);
            PressKey(VK_RETURN);
            return true;
        },
    });
    TAboutBox().ShowModal(nullptr);
    EXPECT_EQ(script.StepsDone(), 2u);
    ASSERT_NE(box, nullptr);
    // ShowModal has returned, so the box must have been destroyed, not merely hidden.
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(openAfterEscape);
    EXPECT_TRUE(Contains(texts, "プロダクト名        Velbrask"));
    EXPECT_TRUE(Contains(texts, "バージョン番号    1.2"));
    EXPECT_TRUE(Contains(texts, TAboutBox::CopyrightText));
    EXPECT_TRUE(Contains(texts, "OK"));
    EXPECT_EQ(client.right - client.left, Scaled(nullptr, 249));
    EXPECT_EQ(client.bottom - client.top, Scaled(nullptr, 151));
    EXPECT_EQ(okPlace.left, Scaled(nullptr, 79));
    EXPECT_EQ(okPlace.top, Scaled(nullptr, 116));
    EXPECT_EQ(okPlace.right, Scaled(nullptr, 79 + 75));
    EXPECT_EQ(okPlace.bottom, Scaled(nullptr, 116 + 25));
    // The type bits of the OK button's style must mark it as the default push button.
    EXPECT_EQ(okStyle & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_STREQ(font.lfFaceName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(font.lfHeight, -Scaled(nullptr, 12));
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
}

// The ways out of the box other than Enter.
class AboutBoxClose : public testing::TestWithParam<int> {};

TEST_P(AboutBoxClose, ClosesTheBox) {
    // Parameter 0 clicks OK. Parameter 1 posts the system close command, as the title bar's close
    // box does.
    const int way = GetParam();
    HWND box = nullptr;
    DialogScript script({[&] {
        box = FindShownWindow(TAboutBox::Caption);
        if (box == nullptr)
            return false;
        if (way == 0)
            Click(box, IDOK);
        else
            PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }});
    TAboutBox().ShowModal(nullptr);
    EXPECT_EQ(script.StepsDone(), 1u);
    EXPECT_FALSE(IsWindow(box));
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutBoxClose, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& row) {
                             return std::string(row.param == 0 ? "OkButton" : "CloseBox");
                         });

TEST(AboutBox, CentredOnTheScreen) {
    RECT rect{};
    RECT screen{};
    DialogScript script({[&] {
        const HWND box = FindShownWindow(TAboutBox::Caption);
        if (box == nullptr)
            return false;
        GetWindowRect(box, &rect);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoA(MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &info);
        screen = info.rcMonitor;
        Click(box, IDOK);
        return true;
    }});
    TAboutBox().ShowModal(nullptr);
    // Sums of opposite edges compare doubled centres without halving. A difference of at most 2
    // keeps the centres within a pixel on each axis.
    EXPECT_LE(std::abs((rect.left + rect.right) - (screen.left + screen.right)), 2);
    EXPECT_LE(std::abs((rect.top + rect.bottom) - (screen.top + screen.bottom)), 2);
}

} // namespace
