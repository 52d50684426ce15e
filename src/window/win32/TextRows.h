#pragma once
// One piece of text (bytes in the ANSI code page, no line break) laid out in rows that fit
// a width, with the font's character widths: where each row starts, how far into a row a
// byte is drawn and which byte a point falls on. A double-byte character is never split.
#include <windows.h>

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

// The widths of a font's characters, each measured once.
class CharWidths {
  public:
    CharWidths() = default;
    CharWidths(const CharWidths&) = delete;
    CharWidths& operator=(const CharWidths&) = delete;

    // Measures with `font` from now on (nullptr: the system font).
    void SetFont(HFONT font);
    HFONT Font() const { return font_; }
    int LineHeight();
    // The width of the character at `text` (one byte, or two for a double-byte one).
    int Of(std::string_view character);

  private:
    void Measure();

    HFONT font_ = nullptr;
    bool measured_ = false;
    int lineHeight_ = 16;
    int single_[256] = {};
    std::unordered_map<unsigned, int> double_;
};

// How many bytes the character at the start of `text` takes: 2 for a lead byte followed
// by another byte, else 1 (0 for an empty text).
std::size_t CharLength(std::string_view text);

// Where each row of `text` starts (the first at 0): a row breaks after the last blank
// that fits, else before the first character that does not fit; every row holds at least
// one character.
std::vector<std::size_t> RowStarts(std::string_view text, int width, CharWidths& widths);

// The pixels from the row's start to byte `at` of `row`.
int XOf(std::string_view row, std::size_t at, CharWidths& widths);

// The character boundary in `row` nearest to `x` pixels from the row's start.
std::size_t ByteAtX(std::string_view row, int x, CharWidths& widths);

// The character boundary before or after `at` in `text` (clamped to the text).
std::size_t StepBack(std::string_view text, std::size_t at);
std::size_t StepOn(std::string_view text, std::size_t at);
