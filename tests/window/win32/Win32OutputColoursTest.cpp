// The large-text view draws the output's style runs: each run's colours as the program
// asked for them, made readable on the box's background, bold and underline in their own
// fonts, inverse, and links in the link colour; the selection and a find's matches stay
// visible over colours. Checked in the view's own picture (WM_PRINTCLIENT).
#include "BigTextView.h"
#include "ReadableColour.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// The view is sized in SetUp so that its client area, and so every Picture, is exactly kWidth by
// kHeight pixels.
constexpr int kWidth = 320;
constexpr int kHeight = 60;

// The view's client area as it draws it: red, green, blue per pixel.
class Picture {
  public:
    // Has the view paint its client area into a screen-compatible memory bitmap through
    // WM_PRINTCLIENT, then reads that bitmap back as a 32-bit top-down DIB; the negative height
    // puts the top row first.
    explicit Picture(HWND window) {
        RECT area = {};
        GetClientRect(window, &area);
        const int width = area.right;
        const int height = area.bottom;
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        // The bitmap is selected out of the DC before GetDIBits, which requires that the bitmap
        // not be selected into a device context.
        SelectObject(dc, old);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // One uint32 per pixel, because 32-bit rows need no padding. BI_RGB stores blue in the low
        // byte, then green, then red.
        pixels_.resize(static_cast<std::size_t>(width * height));
        GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels_.data(), &info, DIB_RGB_COLORS);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    // How many pixels have exactly that colour.
    int Count(Rgb colour) const {
        int count = 0;
        for (std::uint32_t pixel : pixels_)
            count += Of(pixel) == colour;
        return count;
    }
    // Counts every pixel not in that colour; the tests use this as the amount of ink drawn over
    // the background.
    int CountOther(Rgb colour) const { return static_cast<int>(pixels_.size()) - Count(colour); }

  private:
    // Red comes from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; the top byte is
    // ignored. For example, 0x00FFE86E becomes Rgb{0xFF, 0xE8, 0x6E}.
    static Rgb Of(std::uint32_t pixel) {
        return Rgb{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                   static_cast<std::uint8_t>(pixel)};
    }
    std::vector<std::uint32_t> pixels_;
};

// A COLORREF keeps red in its low byte, so it is unpacked with the Get*Value macros into an Rgb
// that compares with Picture's pixels.
Rgb SystemColour(int index) {
    const COLORREF colour = GetSysColor(index);
    return Rgb{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// Starts from a default TextStyle and lets the lambda change it, so each const style in a test is
// built in one expression.
TextStyle Styled(const std::function<void(TextStyle&)>& change) {
    TextStyle style;
    change(style);
    return style;
}

class Win32OutputColoursTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A hidden top-level parent window, a little larger than the picture, that holds the view.
        parent_ =
            CreateWindowExA(0, "STATIC", "colours", WS_OVERLAPPEDWINDOW, 0, 0, kWidth + 40,
                            kHeight + 60, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        view_ = std::make_unique<BigTextView>(parent_, 100);
        // A negative height asks for a character height of 16 pixels in a fixed-pitch Shift-JIS
        // font.
        font_ = CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0,
                            FIXED_PITCH, "ＭＳ ゴシック");
        view_->SetFont(font_);
        // A client area of exactly the picture's size.
        RECT outer = {0, 0, kWidth, kHeight};
        // Grows the rectangle by the client edge and both scroll bars, so the view's client area
        // comes out at kWidth by kHeight.
        AdjustWindowRectEx(&outer, WS_CHILD | WS_VSCROLL | WS_HSCROLL, FALSE, WS_EX_CLIENTEDGE);
        SetWindowPos(view_->Handle(), nullptr, 0, 0, outer.right - outer.left,
                     outer.bottom - outer.top, SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    // The view is destroyed before its parent, and the font is deleted only after no window uses
    // it.
    void TearDown() override {
        view_.reset();
        DestroyWindow(parent_);
        DeleteObject(font_);
    }
    // The view showing `text`, all of it drawn in `style`.
    Picture Drawn(const std::string& text, const TextStyle& style) {
        view_->SetBytes(std::string(text));
        // A single run from byte 0 to the end of the text, so every character takes `style`.
        view_->SetStyles({StyleRun{0, text.size(), style}});
        return Picture(view_->Handle());
    }

    HWND parent_ = nullptr;
    HFONT font_ = nullptr;
    std::unique_ptr<BigTextView> view_;
    // The box's own colours, the system window text on the window background; ColoursToDraw fits
    // each run's colours to these.
    const BoxColours box_{SystemColour(COLOR_WINDOWTEXT), SystemColour(COLOR_WINDOW)};
};

const std::string kText = "MMMM HHHH WWWW";

TEST_F(Win32OutputColoursTest, EachRunDrawsInItsColoursMadeReadableOnTheBox) {
    struct Case {
        const char* what;
        TextStyle style;
        Rgb text;   // the colour the text shows in
        Rgb absent; // a colour that must not show
    };
    const TextStyle red = Styled([](TextStyle& s) { s.Foreground = TextColour::FromPalette(1); });
    const TextStyle yellow =
        Styled([](TextStyle& s) { s.Foreground = TextColour::FromRgb(255, 255, 0); });
    const TextStyle cube = Styled([](TextStyle& s) { s.Foreground = TextColour::FromPalette(21); });
    // The named red must show exactly. The raw yellow must be absent, because the view draws the
    // adjusted colour instead. Palette entry 21 must not fall back to the box's text colour.
    const Case cases[] = {
        {"a named red", red, NamedColour::kRed, box_.Text},
        {"a 24-bit yellow, too light on white", yellow, ColoursToDraw(yellow, box_).Text,
         Rgb{255, 255, 0}},
        {"a blue of the 256 colours", cube, ColoursToDraw(cube, box_).Text, box_.Text},
    };
    // The yellow case proves something only if ColoursToDraw changes the colour; otherwise its
    // text colour and its absent colour would be the same.
    ASSERT_NE(ColoursToDraw(yellow, box_).Text, (Rgb{255, 255, 0}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture picture = Drawn(kText, c.style);
        EXPECT_GT(picture.Count(c.text), 40);
        EXPECT_EQ(picture.Count(c.absent), 0);
    }
}

TEST_F(Win32OutputColoursTest, InverseFillsTheRunWithItsTextColour) {
    const TextStyle inverse = Styled([](TextStyle& s) { s.Inverse = true; });
    const DrawnColours colours = ColoursToDraw(inverse, box_);
    ASSERT_TRUE(colours.OwnBackground);
    const Picture picture = Drawn(kText, inverse);
    // The run's whole band, less its letters, is in the box's text colour.
    EXPECT_GT(picture.Count(colours.Background), 14 * 6 * 10);
    EXPECT_GT(picture.Count(colours.Text), 40);
}

TEST_F(Win32OutputColoursTest, BoldAndUnderlineDrawMoreInkThanPlainText) {
    view_->SetBytes(std::string(kText));
    // The baseline ink for unstyled text. Bold and underline must each add more than 10 pixels to
    // it.
    const int plain = Picture(view_->Handle()).CountOther(box_.Background);
    ASSERT_GT(plain, 40);
    for (const auto& [what, style] :
         {std::pair<const char*, TextStyle>{"bold", Styled([](TextStyle& s) { s.Bold = true; })},
          {"underline", Styled([](TextStyle& s) { s.Underline = true; })}}) {
        SCOPED_TRACE(what);
        EXPECT_GT(Drawn(kText, style).CountOther(box_.Background), plain + 10);
    }
}

TEST_F(Win32OutputColoursTest, TheSelectionAndAFindsMatchesShowOverColours) {
    const TextStyle onBlue = Styled([](TextStyle& s) {
        s.Foreground = TextColour::FromPalette(1);
        s.Background = TextColour::FromPalette(4);
    });
    const Rgb blue = ColoursToDraw(onBlue, box_).Background;
    EXPECT_GT(Drawn(kText, onBlue).Count(blue), 14 * 6 * 10);

    // Reports one match over the whole of kText for any range asked; the match fill must hide the
    // run's blue background completely.
    view_->SetMatchSource([](std::size_t, std::size_t) {
        return std::vector<TextMatch>{TextMatch{0, 0, kText.size()}};
    });
    const Picture matched(view_->Handle());
    EXPECT_EQ(matched.Count(blue), 0);
    EXPECT_GT(matched.Count(Rgb{0xFF, 0xE8, 0x6E}), 14 * 6 * 10);
    // Clears the matches so that the next check sees only the selection.
    view_->SetMatchSource(nullptr);

    // The highlight must replace both the run's blue background and its red text.
    view_->Run(BigTextView::Command::SelectAll);
    const Picture selected(view_->Handle());
    EXPECT_EQ(selected.Count(blue), 0);
    EXPECT_EQ(selected.Count(NamedColour::kRed), 0);
    EXPECT_GT(selected.Count(SystemColour(COLOR_HIGHLIGHT)), 14 * 6 * 10);
}

TEST_F(Win32OutputColoursTest, LinksShowInTheLinkColourAndPlainTextAsBefore) {
    // No styles or links are set yet, so the link colour must not appear.
    view_->SetBytes("see src\\a.cpp:3: error");
    const Picture plain(view_->Handle());
    EXPECT_GT(plain.Count(box_.Text), 40);
    EXPECT_EQ(plain.Count(Rgb{0, 102, 204}), 0);
    // The finder marks each line from "src" up to the first ": ", so "src\a.cpp:3" becomes the
    // link and the rest of the line stays plain.
    view_->SetLinks(
        [](const std::string& line) {
            const std::size_t begin = line.find("src");
            return std::vector<std::pair<std::size_t, std::size_t>>{{begin, line.find(": ")}};
        },
        nullptr);
    const Picture linked(view_->Handle());
    EXPECT_GT(linked.Count(Rgb{0, 102, 204}), 40);
    EXPECT_GT(linked.Count(box_.Text), 20) << "the text around the link";
}

} // namespace
