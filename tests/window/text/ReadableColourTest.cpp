// Colours of style runs on a box's background: the palette's entries, every colour made
// readable on light and dark boxes with the least change, the box's own colours left
// alone, inverse and faint.
#include "ReadableColour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Box colours are listed as text first and background second. The grey box puts black text on a
// background of 128, so a colour can be too close to it from either side.
constexpr BoxColours kLightBox{Rgb{0, 0, 0}, Rgb{255, 255, 255}};
constexpr BoxColours kDarkBox{Rgb{220, 220, 220}, Rgb{30, 30, 30}};
constexpr BoxColours kGreyBox{Rgb{0, 0, 0}, Rgb{128, 128, 128}};

// Sets only the foreground and leaves every other style field at its default, so each check sees
// the effect of the text colour alone.
TextStyle WithForeground(TextColour colour) {
    TextStyle style;
    style.Foreground = colour;
    return style;
}

// Formats a colour as "r,g,b" for failure messages; for example {255, 135, 0} gives "255,135,0".
std::string Text(Rgb colour) {
    return std::to_string(colour.Red) + "," + std::to_string(colour.Green) + "," +
           std::to_string(colour.Blue);
}

} // namespace

// Lets gtest print an Rgb as "r,g,b" when an EXPECT_EQ on colours fails.
void PrintTo(const Rgb& colour, std::ostream* out) {
    *out << Text(colour);
}

// Entries 0 to 15 are the named colours, 16 to 231 a 6×6×6 cube, and 232 to 255 a grey ramp. For
// example, 67 = 16 + 36·1 + 6·2 + 3 picks cube levels 1, 2 and 3, which give 95, 135 and 175.
// Entry 244 is grey step 12, which gives 8 + 12·10 = 128.
TEST(Palette, NamedCubeAndGreyRamp) {
    struct Entry {
        // Kept unsigned and narrowed to uint8_t at the call, so the stream message prints a number
        // rather than a character.
        unsigned Index;
        Rgb Colour;
    };
    for (const Entry& entry : std::vector<Entry>{{0, NamedColour::kBlack},
                                                 {1, NamedColour::kRed},
                                                 {4, NamedColour::kBlue},
                                                 {7, NamedColour::kWhite},
                                                 {8, NamedColour::kBrightBlack},
                                                 {12, NamedColour::kBrightBlue},
                                                 {15, NamedColour::kBrightWhite},
                                                 {16, {0, 0, 0}},
                                                 {21, {0, 0, 255}},
                                                 {46, {0, 255, 0}},
                                                 {196, {255, 0, 0}},
                                                 {67, {95, 135, 175}},
                                                 {208, {255, 135, 0}},
                                                 {231, {255, 255, 255}},
                                                 {232, {8, 8, 8}},
                                                 {244, {128, 128, 128}},
                                                 {255, {238, 238, 238}}})
        EXPECT_EQ(PaletteColour(static_cast<std::uint8_t>(entry.Index)), entry.Colour)
            << "entry " << entry.Index;
}

// Each ratio is (lighter luminance + 0.05) / (darker + 0.05), and the order of the arguments does
// not matter. Black on white gives 1.05 / 0.05 = 21, and any colour against itself gives 1. Pure
// red has luminance 0.2126, so 1.05 / 0.2626 ≈ 4.0; pure blue has 0.0722, so 1.05 / 0.1222 ≈ 8.59.
TEST(ReadableColour, ContrastMatchesKnownRatios) {
    EXPECT_NEAR(ContrastRatio(Rgb{0, 0, 0}, Rgb{255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Rgb{255, 255, 255}, Rgb{255, 255, 255}), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Rgb{255, 0, 0}, Rgb{255, 255, 255}), 4.0, 0.01);
    EXPECT_NEAR(ContrastRatio(Rgb{255, 255, 255}, Rgb{0, 0, 255}), 8.59, 0.01);
}

// Every palette entry and a spread of RGB colours, as text on a light, a dark and a
// grey box: readable, and unchanged when it already was.
TEST(ReadableColour, EveryColourIsReadableOnLightAndDarkBoxes) {
    // Adds all 256 palette entries and then 6 × 4 × 4 = 96 RGB colours. Red takes 0, 51, …, 255,
    // and green and blue take 0, 85, 170 and 255.
    std::vector<TextColour> colours;
    for (unsigned index = 0; index < 256; ++index)
        colours.push_back(TextColour::FromPalette(index));
    for (unsigned red = 0; red < 256; red += 51)
        for (unsigned green = 0; green < 256; green += 85)
            for (unsigned blue = 0; blue < 256; blue += 85)
                colours.push_back(TextColour::FromRgb(red, green, blue));
    for (const BoxColours& box : {kLightBox, kDarkBox, kGreyBox}) {
        for (const TextColour& colour : colours) {
            const DrawnColours drawn = ColoursToDraw(WithForeground(colour), box);
            // Resolves the requested colour to RGB the same way the code under test must, so the
            // unchanged case can be compared exactly.
            const Rgb asked = colour.Form == TextColour::Kind::Palette
                                  ? PaletteColour(colour.Index)
                                  : Rgb{colour.Red, colour.Green, colour.Blue};
            // A style that sets only a foreground never replaces the box background or marks it as
            // the run's own.
            EXPECT_EQ(drawn.Background, box.Background);
            EXPECT_FALSE(drawn.OwnBackground);
            EXPECT_GE(ContrastRatio(drawn.Text, box.Background), kReadableContrast)
                << Text(asked) << " on " << Text(box.Background);
            // Only colours that were already readable must come back exactly as asked; the others
            // are checked just for reaching the contrast above.
            if (ContrastRatio(asked, box.Background) >= kReadableContrast) {
                EXPECT_EQ(drawn.Text, asked);
            }
        }
    }
}

// A colour is moved only as far as it must be, keeping its hue: yellow on white becomes
// a dark yellow that just reaches the contrast, not black.
TEST(ReadableColour, MovesOnlyAsFarAsNeeded) {
    // The result must keep red equal to green and blue at zero, so the hue is kept. Red above 60
    // shows it was not pushed to black. A contrast under kReadableContrast + 0.1 shows it stopped
    // just past the threshold.
    const Rgb yellow = ReadableOn(NamedColour::kBrightYellow, Rgb{255, 255, 255});
    EXPECT_EQ(yellow.Red, yellow.Green);
    EXPECT_EQ(yellow.Blue, 0);
    EXPECT_GT(yellow.Red, 60);
    EXPECT_LT(ContrastRatio(yellow, Rgb{255, 255, 255}), kReadableContrast + 0.1);
    // On black the blue is lightened, not darkened: it stays bluer than red, with red equal to
    // green, and again only just reaches the contrast.
    const Rgb blue = ReadableOn(NamedColour::kBlue, Rgb{0, 0, 0});
    EXPECT_GT(blue.Blue, blue.Red);
    EXPECT_EQ(blue.Red, blue.Green);
    EXPECT_LT(ContrastRatio(blue, Rgb{0, 0, 0}), kReadableContrast + 0.1);
}

TEST(ReadableColour, BoxOwnColoursAreTakenAsTheyAre) {
    // Grey 150 on grey 170 is barely readable, yet a default style, and bold alone, must return
    // exactly these colours: only colours chosen by the style are adjusted.
    const BoxColours faded{Rgb{150, 150, 150}, Rgb{170, 170, 170}};
    const DrawnColours plain = ColoursToDraw(TextStyle(), faded);
    EXPECT_EQ(plain.Text, faded.Text);
    EXPECT_EQ(plain.Background, faded.Background);
    EXPECT_FALSE(plain.OwnBackground);
    TextStyle bold;
    bold.Bold = true;
    EXPECT_EQ(ColoursToDraw(bold, faded).Text, faded.Text);
}

TEST(ReadableColour, InverseSwapsAndStaysReadable) {
    TextStyle inverse;
    inverse.Inverse = true;
    // With no colours set, inverse swaps the box's own text and background. OwnBackground turns
    // true because the cell is no longer drawn on the box's background.
    const DrawnColours plain = ColoursToDraw(inverse, kLightBox);
    EXPECT_EQ(plain.Text, kLightBox.Background);
    EXPECT_EQ(plain.Background, kLightBox.Text);
    EXPECT_TRUE(plain.OwnBackground);

    // Red text inverted: the box's white drawn on red, moved until readable there.
    inverse.Foreground = TextColour::FromPalette(1);
    const DrawnColours red = ColoursToDraw(inverse, kLightBox);
    // The inverted background keeps the exact palette red; only the text side is moved.
    EXPECT_EQ(red.Background, NamedColour::kRed);
    EXPECT_GE(ContrastRatio(red.Text, red.Background), kReadableContrast);
}

TEST(ReadableColour, OwnBackgroundKeepsItsColourAndTheTextReadable) {
    for (const BoxColours& box : {kLightBox, kDarkBox}) {
        // Every fifth entry, 0, 5, …, 255, is 52 backgrounds per box. Each must be drawn exactly
        // and marked as the run's own, with the text adjusted against it.
        for (unsigned index = 0; index < 256; index += 5) {
            TextStyle style;
            style.Background = TextColour::FromPalette(index);
            const DrawnColours drawn = ColoursToDraw(style, box);
            EXPECT_TRUE(drawn.OwnBackground);
            EXPECT_EQ(drawn.Background, PaletteColour(static_cast<std::uint8_t>(index)));
            EXPECT_GE(ContrastRatio(drawn.Text, drawn.Background), kReadableContrast)
                << "background " << index;
        }
    }
}

TEST(ReadableColour, FaintIsWeakerButStillReadable) {
    for (const BoxColours& box : {kLightBox, kDarkBox}) {
        TextStyle faint;
        faint.Faint = true;
        // Faint must sit strictly between the box's full text contrast (21 on the light box) and
        // the kFaintContrast floor.
        const DrawnColours drawn = ColoursToDraw(faint, box);
        const double contrast = ContrastRatio(drawn.Text, box.Background);
        EXPECT_LT(contrast, ContrastRatio(box.Text, box.Background));
        EXPECT_GE(contrast, kFaintContrast);
    }
}
