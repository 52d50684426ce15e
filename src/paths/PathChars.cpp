/*
 * Scans path texts one character at a time instead of one byte at a time. Every loop steps by
 * CharLength, so in the Windows style a code page 932 lead byte and its trail byte move together.
 * A trail byte that equals a separator is therefore never taken as one. In the POSIX style every
 * step is one byte.
 */
#include "PathChars.h"

namespace pathchars {

std::size_t CharLength(const std::string& text, std::size_t pos, PathStyle style) {
    // A lead byte in the last position counts as one byte, so a step never reaches past the end.
    const bool doubleByte = style == PathStyle::Windows &&
                            IsCp932LeadByte(static_cast<unsigned char>(text[pos])) &&
                            pos + 1 < text.size();
    return doubleByte ? 2 : 1;
}

std::size_t FolderPartEnd(const std::string& text, PathStyle style) {
    const char separator = PathSeparator(style);
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos, style)) {
        const char c = text[pos];
        // "C:a\b.txt" gives 4 (just after the backslash), and "C:x" gives 2 (just after the
        // colon).
        if (c == separator || (style == PathStyle::Windows && c == ':'))
            end = pos + 1;
    }
    return end;
}

bool EndsWithSeparator(const std::string& text, PathStyle style) {
    bool last = false;
    // An empty text gives false.
    for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos, style))
        last = text[pos] == PathSeparator(style);
    return last;
}

std::vector<std::string> SplitAtSeparators(const std::string& text, PathStyle style) {
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos, style)) {
        if (text[pos] == PathSeparator(style)) {
            pieces.push_back(text.substr(start, pos - start));
            start = pos + 1;
        }
    }
    // The piece after the last separator is always added. So "a\" gives "a", "" and "\a" gives "",
    // "a".
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string JoinFrom(const std::vector<std::string>& pieces, std::size_t first, PathStyle style) {
    std::string joined;
    for (std::size_t i = first; i < pieces.size(); ++i) {
        // A `first` at or beyond the size gives an empty text.
        if (i > first)
            joined += PathSeparator(style);
        joined += pieces[i];
    }
    return joined;
}

} // namespace pathchars
