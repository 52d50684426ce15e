// Rows of a piece of ANSI text, measured with the box's font.
#include "TextRows.h"

#include <algorithm>

// A new font drops both the measured single-byte widths and the cached double-byte ones; the next
// use measures again.
void CharWidths::SetFont(HFONT font) {
    font_ = font;
    measured_ = false;
    double_.clear();
}

// The single-byte widths and the line height, at once on first use.
void CharWidths::Measure() {
    if (measured_)
        return;
    measured_ = true;
    HDC dc = GetDC(nullptr);
    // Without a font, the stock system font does the measuring.
    HGDIOBJ old =
        SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    lineHeight_ = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
    // Every byte value is measured once; a lone lead byte's width is used only when Of is given a
    // single byte.
    for (int value = 0; value < 256; ++value) {
        const char single = static_cast<char>(value);
        SIZE size = {};
        GetTextExtentPoint32A(dc, &single, 1, &size);
        single_[value] = size.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
}

int CharWidths::LineHeight() {
    Measure();
    return lineHeight_;
}

int CharWidths::Of(std::string_view character) {
    Measure();
    if (character.size() < 2)
        return character.empty() ? 0 : single_[static_cast<unsigned char>(character[0])];
    // The two bytes form the cache key: 0x82 then 0xA0 gives 0x82A0. Each pair is measured once
    // per font.
    const unsigned key =
        static_cast<unsigned char>(character[0]) << 8 | static_cast<unsigned char>(character[1]);
    const auto found = double_.find(key);
    if (found != double_.end())
        return found->second;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old =
        SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
    SIZE size = {};
    GetTextExtentPoint32A(dc, character.data(), 2, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    double_.emplace(key, size.cx);
    return size.cx;
}

std::size_t CharLength(std::string_view text) {
    if (text.empty())
        return 0;
    // A lead byte as the last byte counts as one byte, so a cut-off pair is never read past the
    // end.
    return text.size() > 1 && IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(text[0])) ? 2 : 1;
}

std::vector<std::size_t> RowStarts(std::string_view text, int width, CharWidths& widths) {
    std::vector<std::size_t> starts{0};
    int x = 0;
    std::size_t afterBlank = 0; // where the row may break: after its last blank, or 0
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharLength(text.substr(at));
        const int charWidth = widths.Of(text.substr(at, length));
        // A row breaks only once it holds a character, so one wider than `width` gets a row of its
        // own. The cut goes after the row's last blank, else before this character. x restarts at
        // the width carried over, and the same character is measured again. With width 10, width 2
        // each, "abc def": "e" would make 12, so the cut is at 4, x becomes 2 and starts end as
        // {0, 4}.
        if (x + charWidth > width && at > starts.back()) {
            const std::size_t cut = afterBlank > starts.back() ? afterBlank : at;
            starts.push_back(cut);
            afterBlank = 0;
            x = XOf(text.substr(cut, at - cut), at - cut, widths);
            continue;
        }
        x += charWidth;
        at += length;
        if (text[at - length] == ' ')
            afterBlank = at;
    }
    return starts;
}

int XOf(std::string_view row, std::size_t at, CharWidths& widths) {
    int x = 0;
    // A character that starts before `at` counts whole.
    for (std::size_t i = 0; i < at && i < row.size();) {
        const std::size_t length = CharLength(row.substr(i));
        x += widths.Of(row.substr(i, length));
        i += length;
    }
    return x;
}

std::size_t ByteAtX(std::string_view row, int x, CharWidths& widths) {
    int left = 0;
    for (std::size_t i = 0; i < row.size();) {
        const std::size_t length = CharLength(row.substr(i));
        const int charWidth = widths.Of(row.substr(i, length));
        // A point in a character's left half gives its start, else the next one; with widths of 8,
        // x 3 gives 0 and x 4 gives 1. A point past the row gives its size.
        if (x < left + charWidth / 2)
            return i;
        left += charWidth;
        i += length;
    }
    return row.size();
}

std::size_t StepBack(std::string_view text, std::size_t at) {
    std::size_t before = 0;
    // The walk starts at the beginning, because a trail byte cannot be told from a lead byte when
    // going back. An `at` of 0 gives 0.
    for (std::size_t i = 0; i < std::min(at, text.size());) {
        before = i;
        i += CharLength(text.substr(i));
    }
    return before;
}

std::size_t StepOn(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return text.size();
    return at + CharLength(text.substr(at));
}
