#pragma once
// How a stretch of an output box's text is drawn, as the program's escape sequences asked
// for it: its colours and attributes, and the byte ranges of the shown text they hold for.
#include <cstddef>
#include <cstdint>
#include <vector>

// A colour as the program named it: the box's own (Default), an entry of the 256-colour
// palette (0-15 are the 16 named colours, whether named by 30-37/90-97 or by 38;5;n), or
// red, green and blue.
struct TextColour {
    enum class Kind : std::uint8_t { Default, Palette, Rgb };
    Kind Form = Kind::Default;
    std::uint8_t Index = 0; // Palette
    std::uint8_t Red = 0;   // Rgb
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    static TextColour FromPalette(unsigned index) {
        TextColour colour;
        colour.Form = Kind::Palette;
        colour.Index = static_cast<std::uint8_t>(index);
        return colour;
    }
    static TextColour FromRgb(unsigned red, unsigned green, unsigned blue) {
        TextColour colour;
        colour.Form = Kind::Rgb;
        colour.Red = static_cast<std::uint8_t>(red);
        colour.Green = static_cast<std::uint8_t>(green);
        colour.Blue = static_cast<std::uint8_t>(blue);
        return colour;
    }
    bool IsDefault() const { return Form == Kind::Default; }
    friend bool operator==(const TextColour& a, const TextColour& b) {
        if (a.Form != b.Form)
            return false;
        if (a.Form == Kind::Palette)
            return a.Index == b.Index;
        return a.Form == Kind::Default ||
               (a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue);
    }
    friend bool operator!=(const TextColour& a, const TextColour& b) { return !(a == b); }
};

struct TextStyle {
    TextColour Foreground;
    TextColour Background;
    bool Bold = false;
    bool Faint = false;
    bool Italic = false;
    bool Underline = false;
    bool Inverse = false;

    bool IsDefault() const { return *this == TextStyle(); }
    friend bool operator==(const TextStyle& a, const TextStyle& b) {
        return a.Foreground == b.Foreground && a.Background == b.Background && a.Bold == b.Bold &&
               a.Faint == b.Faint && a.Italic == b.Italic && a.Underline == b.Underline &&
               a.Inverse == b.Inverse;
    }
    friend bool operator!=(const TextStyle& a, const TextStyle& b) { return !(a == b); }
};

// The bytes [Start, End) of a text drawn in Style. Text outside every run is drawn in the
// box's own style; runs are in order, do not overlap, and two that touch differ in style.
struct StyleRun {
    std::size_t Start = 0;
    std::size_t End = 0;
    TextStyle Style;

    friend bool operator==(const StyleRun& a, const StyleRun& b) {
        return a.Start == b.Start && a.End == b.End && a.Style == b.Style;
    }
};

// Adds the run [start, end) in `style` after the last of `runs`, joined to it when it
// touches it in the same style; text in the box's own style needs no run.
inline void AddStyleRun(std::vector<StyleRun>& runs, std::size_t start, std::size_t end,
                        const TextStyle& style) {
    if (start == end || style.IsDefault())
        return;
    if (!runs.empty() && runs.back().End == start && runs.back().Style == style) {
        runs.back().End = end;
        return;
    }
    runs.push_back(StyleRun{start, end, style});
}
