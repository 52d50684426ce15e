#pragma once
// The colours a style run is drawn in on a box's own colours: the palette's entries as
// red, green and blue, inverse and faint applied, and a foreground moved in lightness
// until it is readable on the background it is drawn on (a dark blue on black, a yellow
// on white). Contrast is the ratio of relative luminances (1 to 21) as in WCAG.
#include "TextStyle.h"

#include <cstdint>

struct Rgb {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    friend bool operator==(const Rgb& a, const Rgb& b) {
        return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
    }
    friend bool operator!=(const Rgb& a, const Rgb& b) { return !(a == b); }
};

// The 16 named colours, palette entries 0-15.
namespace NamedColour {
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{205, 0, 0};
inline constexpr Rgb kGreen{0, 205, 0};
inline constexpr Rgb kYellow{205, 205, 0};
inline constexpr Rgb kBlue{0, 0, 238};
inline constexpr Rgb kMagenta{205, 0, 205};
inline constexpr Rgb kCyan{0, 205, 205};
inline constexpr Rgb kWhite{229, 229, 229};
inline constexpr Rgb kBrightBlack{127, 127, 127};
inline constexpr Rgb kBrightRed{255, 0, 0};
inline constexpr Rgb kBrightGreen{0, 255, 0};
inline constexpr Rgb kBrightYellow{255, 255, 0};
inline constexpr Rgb kBrightBlue{92, 92, 255};
inline constexpr Rgb kBrightMagenta{255, 0, 255};
inline constexpr Rgb kBrightCyan{0, 255, 255};
inline constexpr Rgb kBrightWhite{255, 255, 255};
} // namespace NamedColour

// Text drawn at less than this contrast against its background is moved until it reaches
// it (WCAG's level for body text); faint text is allowed less.
inline constexpr double kReadableContrast = 4.5;
inline constexpr double kFaintContrast = 2.5;

// A palette entry: 0-15 the named colours, 16-231 the 6x6x6 cube, 232-255 the grey ramp.
Rgb PaletteColour(std::uint8_t index);

double RelativeLuminance(Rgb colour);
double ContrastRatio(Rgb a, Rgb b);

// `colour` as it is when it reaches `minimum` contrast against `background`; otherwise
// the nearest colour of the same hue and saturation, lighter or darker, that does (or
// black or white, whichever contrasts more, when none does).
Rgb ReadableOn(Rgb colour, Rgb background, double minimum = kReadableContrast);

// A box's own text and background colours.
struct BoxColours {
    Rgb Text;
    Rgb Background;
};

// What to draw a run with. OwnBackground: the run fills its background itself (a
// background colour or inverse); otherwise the box's background shows.
struct DrawnColours {
    Rgb Text;
    Rgb Background;
    bool OwnBackground = false;
};

// The colours of text in `style` on `box`. The box's own text colour is taken as it is;
// any other text colour is made readable on the background it is drawn on.
DrawnColours ColoursToDraw(const TextStyle& style, const BoxColours& box);
