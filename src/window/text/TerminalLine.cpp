#include "TerminalLine.h"

#include "TextCharacters.h"

#include <algorithm>
#include <utility>

void TerminalLine::Write(const char* data, std::size_t size, const TextStyle& style) {
    if (cursor_ == text_.size()) {
        Append(data, size, style);
        return;
    }
    // Walk the new characters and the ones they overwrite side by side, until either ends.
    std::size_t written = 0, overwritten = cursor_;
    while (written < size && overwritten < text_.size()) {
        // A byte below 0x80 at a character's start is a character in either encoding.
        if (static_cast<unsigned char>(data[written]) < 0x80 &&
            static_cast<unsigned char>(text_[overwritten]) < 0x80) {
            ++written;
            ++overwritten;
            continue;
        }
        written += CharacterLength(data + written, size - written, encoding_);
        overwritten +=
            CharacterLength(text_.data() + overwritten, text_.size() - overwritten, encoding_);
    }
    if (written < size) // the rest goes past the line's end
        overwritten = text_.size();
    Replace(cursor_, overwritten, data, size, style);
}

void TerminalLine::Append(const char* data, std::size_t size, const TextStyle& style) {
    const std::size_t start = text_.size();
    text_.append(data, size);
    cursor_ = text_.size();
    AddStyleRun(styles_, start, text_.size(), style);
}

void TerminalLine::Replace(std::size_t from, std::size_t to, const char* data, std::size_t size,
                           const TextStyle& style) {
    text_.replace(from, to - from, data, size);
    ReplaceStyles(from, to, size, style);
    cursor_ = from + size;
}

void TerminalLine::ReplaceStyles(std::size_t from, std::size_t to, std::size_t size,
                                 const TextStyle& style) {
    // Runs keep their parts before `from`, the new bytes take `style`, and the parts after
    // `to` move by the change in length.
    spare_.clear();
    for (const StyleRun& run : styles_)
        if (run.Start < from)
            AddStyleRun(spare_, run.Start, std::min(run.End, from), run.Style);
    AddStyleRun(spare_, from, from + size, style);
    for (const StyleRun& run : styles_)
        if (run.End > to)
            AddStyleRun(spare_, std::max(run.Start, to) - to + from + size,
                        run.End - to + from + size, run.Style);
    std::swap(styles_, spare_);
}

void TerminalLine::Back() {
    if (cursor_ > 0)
        cursor_ = PreviousCharacterStart(text_.data(), cursor_, encoding_);
}

std::size_t TerminalLine::CharactersBefore(std::size_t end) const {
    std::size_t count = 0;
    for (std::size_t at = 0; at < end; ++count)
        at += CharacterLength(text_.data() + at, text_.size() - at, encoding_);
    return count;
}

void TerminalLine::Clear(Erase what) {
    if (what == Erase::ToEnd) {
        Replace(cursor_, text_.size(), nullptr, 0, TextStyle());
        return;
    }
    // Blanks up to the cursor keep it in its column, whatever the cleared characters'
    // lengths in bytes.
    std::size_t end = cursor_;
    if (what == Erase::ToCursor && end < text_.size())
        end += CharacterLength(text_.data() + end, text_.size() - end, encoding_);
    const std::size_t cursorColumn = CharactersBefore(cursor_);
    const std::size_t blanks = cursorColumn + (end > cursor_ ? 1 : 0);
    const std::string spaces(blanks, ' ');
    Replace(0, what == Erase::All ? text_.size() : end, spaces.data(), spaces.size(), TextStyle());
    cursor_ = cursorColumn;
}

void TerminalLine::MoveTo(std::string& text, std::vector<StyleRun>& styles, std::size_t offset) {
    for (const StyleRun& run : styles_)
        AddStyleRun(styles, offset + run.Start, offset + run.End, run.Style);
    text += text_;
    text_.clear();
    styles_.clear();
    cursor_ = 0;
}
