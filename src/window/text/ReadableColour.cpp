/*
 * Turns style colours into red, green and blue and keeps text readable on its background.
 * ColoursToDraw resolves a style's foreground and background against the box's own colours, swaps
 * them for inverse, and hands the text colour to ReadableOn. ReadableOn measures contrast by
 * relative luminance. When the contrast falls short, it converts the colour to hue, saturation and
 * lightness and searches the lightness for the smallest move that is enough. No state is shared
 * between calls.
 */
#include "ReadableColour.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Kept in palette order, so PaletteColour indexes it directly for entries 0 to 15.
constexpr Rgb kNamed[16] = {
    NamedColour::kBlack,       NamedColour::kRed,           NamedColour::kGreen,
    NamedColour::kYellow,      NamedColour::kBlue,          NamedColour::kMagenta,
    NamedColour::kCyan,        NamedColour::kWhite,         NamedColour::kBrightBlack,
    NamedColour::kBrightRed,   NamedColour::kBrightGreen,   NamedColour::kBrightYellow,
    NamedColour::kBrightBlue,  NamedColour::kBrightMagenta, NamedColour::kBrightCyan,
    NamedColour::kBrightWhite,
};

// The six levels of each channel in the colour cube.
constexpr std::uint8_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// Undoes the sRGB gamma. For example, 255 gives 1.0, and 10 gives 0.0392 / 12.92 ≈ 0.003.
double LinearChannel(std::uint8_t value) {
    const double channel = value / 255.0;
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

struct Hsl {
    double Hue = 0; // 0 to 6, in sixths of the circle
    double Saturation = 0;
    double Lightness = 0;
};

// A grey (chroma 0) keeps hue and saturation at 0. For example, (205, 0, 0) gives lightness 0.402,
// chroma 0.804, saturation 0.804 / 0.804 = 1 and hue fmod(0 + 6, 6) = 0.
Hsl ToHsl(Rgb colour) {
    const double red = colour.Red / 255.0, green = colour.Green / 255.0, blue = colour.Blue / 255.0;
    const double high = std::max({red, green, blue}), low = std::min({red, green, blue});
    Hsl hsl;
    hsl.Lightness = (high + low) / 2;
    const double chroma = high - low;
    if (chroma <= 0)
        return hsl;
    // A chroma above 0 means the lightness lies strictly between 0 and 1, so the divisor is never
    // 0.
    hsl.Saturation = chroma / (1 - std::fabs(2 * hsl.Lightness - 1));
    if (high == red)
        hsl.Hue = std::fmod((green - blue) / chroma + 6, 6);
    else if (high == green)
        hsl.Hue = (blue - red) / chroma + 2;
    else
        hsl.Hue = (red - green) / chroma + 4;
    return hsl;
}

std::uint8_t ToByte(double channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
}

Rgb FromHsl(const Hsl& hsl) {
    const double chroma = (1 - std::fabs(2 * hsl.Lightness - 1)) * hsl.Saturation;
    // The middle channel of the sextant; the largest gets chroma and the smallest gets 0.
    const double second = chroma * (1 - std::fabs(std::fmod(hsl.Hue, 2) - 1));
    double red = 0, green = 0, blue = 0;
    switch (static_cast<int>(hsl.Hue) % 6) {
    case 0:
        red = chroma, green = second;
        break;
    case 1:
        red = second, green = chroma;
        break;
    case 2:
        green = chroma, blue = second;
        break;
    case 3:
        green = second, blue = chroma;
        break;
    case 4:
        red = second, blue = chroma;
        break;
    default:
        red = chroma, blue = second;
        break;
    }
    const double base = hsl.Lightness - chroma / 2;
    return Rgb{ToByte(red + base), ToByte(green + base), ToByte(blue + base)};
}

// Share 0 gives `from` and 1 gives `to`; b - a is computed in int, so a falling channel works. For
// example, 200 to 0 at share 0.4 gives 120.
Rgb Mix(Rgb from, Rgb to, double share) {
    auto channel = [share](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * share));
    };
    return Rgb{channel(from.Red, to.Red), channel(from.Green, to.Green),
               channel(from.Blue, to.Blue)};
}

// A colour that is neither a palette entry nor RGB takes the box's own colour.
Rgb Resolve(const TextColour& colour, Rgb ownColour) {
    switch (colour.Form) {
    case TextColour::Kind::Palette:
        return PaletteColour(colour.Index);
    case TextColour::Kind::Rgb:
        return Rgb{colour.Red, colour.Green, colour.Blue};
    default:
        return ownColour;
    }
}

} // namespace

Rgb PaletteColour(std::uint8_t index) {
    if (index < 16)
        return kNamed[index];
    if (index < 232) {
        // The cube index is 36r + 6g + b. For example, entry 196 gives cube 180, which is (5, 0,
        // 0), which is (255, 0, 0).
        const unsigned cube = index - 16u;
        return Rgb{kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
    }
    // The ramp steps by 10: entry 232 gives 8, and entry 255 gives 238.
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return Rgb{grey, grey, grey};
}

double RelativeLuminance(Rgb colour) {
    return 0.2126 * LinearChannel(colour.Red) + 0.7152 * LinearChannel(colour.Green) +
           0.0722 * LinearChannel(colour.Blue);
}

double ContrastRatio(Rgb a, Rgb b) {
    double lighter = RelativeLuminance(a), darker = RelativeLuminance(b);
    if (lighter < darker)
        std::swap(lighter, darker);
    // The 0.05 keeps the ratio finite on black: white on black gives 1.05 / 0.05 = 21.
    return (lighter + 0.05) / (darker + 0.05);
}

Rgb ReadableOn(Rgb colour, Rgb background, double minimum) {
    if (ContrastRatio(colour, background) >= minimum)
        return colour;
    // Away from the background's lightness, towards black or white, whichever can
    // contrast more. Measured on one side of the background only, the contrast grows
    // steadily along the way, so the least change that is enough can be searched for.
    const double backgroundLuminance = RelativeLuminance(background);
    const bool darker = ContrastRatio(NamedColour::kBlack, background) >=
                        ContrastRatio(NamedColour::kBrightWhite, background);
    auto enough = [&](Rgb candidate) {
        const double luminance = RelativeLuminance(candidate);
        const double ratio = darker ? (backgroundLuminance + 0.05) / (luminance + 0.05)
                                    : (luminance + 0.05) / (backgroundLuminance + 0.05);
        return ratio >= minimum;
    };
    // When even black or white falls short, no lightness of this hue can be enough, so the extreme
    // is returned.
    const Rgb extreme = darker ? NamedColour::kBlack : NamedColour::kBrightWhite;
    if (!enough(extreme))
        return extreme;
    Hsl hsl = ToHsl(colour);
    double near = hsl.Lightness;     // not enough
    double far = darker ? 0.0 : 1.0; // enough
    // Bisection: `near` always fails and `far` always passes. Twenty-four halvings leave a gap
    // finer than one byte step of lightness.
    for (int step = 0; step < 24; ++step) {
        hsl.Lightness = (near + far) / 2;
        (enough(FromHsl(hsl)) ? far : near) = hsl.Lightness;
    }
    hsl.Lightness = far;
    return FromHsl(hsl);
}

DrawnColours ColoursToDraw(const TextStyle& style, const BoxColours& box) {
    DrawnColours drawn;
    drawn.Text = Resolve(style.Foreground, box.Text);
    drawn.Background = Resolve(style.Background, box.Background);
    drawn.OwnBackground = !style.Background.IsDefault();
    // Text whose colours are both the box's own is left as it is, even when inverse swaps them.
    const bool ownPair = style.Foreground.IsDefault() && style.Background.IsDefault();
    if (style.Inverse) {
        std::swap(drawn.Text, drawn.Background);
        drawn.OwnBackground = true;
    }
    // Faint text is moved 40% of the way towards its background, then held to the lower
    // kFaintContrast.
    if (style.Faint)
        drawn.Text =
            ReadableOn(Mix(drawn.Text, drawn.Background, 0.4), drawn.Background, kFaintContrast);
    else if (!ownPair)
        drawn.Text = ReadableOn(drawn.Text, drawn.Background);
    return drawn;
}
