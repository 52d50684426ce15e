#pragma once
// The line a terminal's cursor is on: its bytes, their styles and the cursor (a byte
// offset at a character's start). Text written where the cursor is overwrites the line
// character by character and goes on past its end; a carriage return or a backspace only
// moves the cursor.
#include "TextMatcher.h"
#include "TextStyle.h"

#include <cstddef>
#include <string>
#include <vector>

class TerminalLine {
  public:
    // What an erase in the line clears: from the cursor to the end, from the start to the
    // cursor (its character included), or the whole line.
    enum class Erase { ToEnd, ToCursor, All };

    explicit TerminalLine(TextEncoding encoding) : encoding_(encoding) {}

    // Writes whole characters at the cursor in `style`: each overwrites one character of
    // the line, those beyond its end are appended. The cursor ends after them.
    void Write(const char* data, std::size_t size, const TextStyle& style);
    // An empty line becomes `data` in the given styles (byte ranges within it), the
    // cursor at its end: as if it had been written so.
    void Reopen(const char* data, std::size_t size, const std::vector<StyleRun>& styles) {
        text_.assign(data, size);
        styles_ = styles;
        cursor_ = size;
    }
    // Back to the line's start.
    void Return() { cursor_ = 0; }
    // One character back, not before the line's start.
    void Back();
    // Cleared characters before the cursor become blanks (so the cursor keeps its
    // column); those after it are removed.
    void Clear(Erase what);

    const std::string& Text() const { return text_; }
    // Byte ranges within Text().
    const std::vector<StyleRun>& Styles() const { return styles_; }
    std::size_t Cursor() const { return cursor_; }
    bool Empty() const { return text_.empty(); }

    // Appends the line to `text` and its styles, moved by `offset`, to `styles`; the line
    // is then empty with the cursor at its start.
    void MoveTo(std::string& text, std::vector<StyleRun>& styles, std::size_t offset);

  private:
    void Append(const char* data, std::size_t size, const TextStyle& style);
    // The bytes [from, to) become `size` bytes in `style`.
    void Replace(std::size_t from, std::size_t to, const char* data, std::size_t size,
                 const TextStyle& style);
    void ReplaceStyles(std::size_t from, std::size_t to, std::size_t size, const TextStyle& style);
    std::size_t CharactersBefore(std::size_t end) const;

    TextEncoding encoding_;
    std::string text_;
    std::vector<StyleRun> styles_;
    std::vector<StyleRun> spare_; // reused while styles are replaced
    std::size_t cursor_ = 0;
};
