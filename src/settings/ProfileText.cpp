#include "ProfileText.h"

#include <cstddef>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Section and key names match without regard to ASCII case; other bytes must be equal.
bool SameName(const std::string& text, std::size_t begin, std::size_t end,
              const std::string& name) {
    if (end - begin != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (LowerAscii(text[begin + i]) != LowerAscii(name[i]))
            return false;
    return true;
}

void TrimRange(const std::string& text, std::size_t& begin, std::size_t& end) {
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
}

// One line of the text. `contentEnd` excludes the line end (CR LF, LF, or a CR at the
// end of the text); `next` is where the following line starts.
struct Line {
    std::size_t start = 0;
    std::size_t contentEnd = 0;
    std::size_t next = 0;
    bool endsWithLineFeed = false;
};

Line LineAt(const std::string& text, std::size_t start) {
    Line line;
    line.start = start;
    std::size_t lf = text.find('\n', start);
    line.endsWithLineFeed = lf != std::string::npos;
    std::size_t end = line.endsWithLineFeed ? lf : text.size();
    line.next = line.endsWithLineFeed ? lf + 1 : text.size();
    if (end > start && text[end - 1] == '\r')
        --end;
    line.contentEnd = end;
    return line;
}

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::size_t nameBegin = 0, nameEnd = 0;   // section or key name, trimmed
    std::size_t valueBegin = 0, valueEnd = 0; // key lines: the value, trimmed
};

// A line whose first non-blank byte is "[" is a section header, named up to the first
// "]" (or the line's end); ";" starts a comment; a line with "=" is a key line.
ParsedLine Parse(const std::string& text, const Line& line) {
    ParsedLine parsed;
    std::size_t begin = line.start;
    std::size_t end = line.contentEnd;
    TrimRange(text, begin, end);
    if (begin == end || text[begin] == ';')
        return parsed;
    if (text[begin] == '[') {
        std::size_t close = text.find(']', begin + 1);
        std::size_t nameEnd = close == std::string::npos || close > end ? end : close;
        parsed.kind = LineKind::Section;
        parsed.nameBegin = begin + 1;
        parsed.nameEnd = nameEnd;
        TrimRange(text, parsed.nameBegin, parsed.nameEnd);
        return parsed;
    }
    std::size_t equals = text.find('=', begin);
    if (equals == std::string::npos || equals >= end)
        return parsed;
    parsed.kind = LineKind::Key;
    parsed.nameBegin = begin;
    parsed.nameEnd = equals;
    TrimRange(text, parsed.nameBegin, parsed.nameEnd);
    // Trimmed on its own, so that a blank value's range lies after all its blanks.
    parsed.valueBegin = equals + 1;
    parsed.valueEnd = line.contentEnd;
    TrimRange(text, parsed.valueBegin, parsed.valueEnd);
    return parsed;
}

// Where a key is, or where it would go.
struct Location {
    bool sectionFound = false;
    bool keyFound = false;
    ParsedLine keyLine;   // when keyFound
    Line lastLineOfEntry; // when sectionFound and not keyFound: the header or last key line
};

// Only the first section of the name counts; later sections of the same name are left
// alone by reads and writes, so a write always lands where the next read looks.
Location Locate(const std::string& text, const std::string& section, const std::string& key) {
    Location location;
    bool inSection = false;
    for (std::size_t pos = 0; pos < text.size();) {
        Line line = LineAt(text, pos);
        pos = line.next;
        ParsedLine parsed = Parse(text, line);
        if (parsed.kind == LineKind::Section) {
            if (inSection)
                return location;
            if (SameName(text, parsed.nameBegin, parsed.nameEnd, section)) {
                inSection = true;
                location.sectionFound = true;
                location.lastLineOfEntry = line;
            }
        } else if (parsed.kind == LineKind::Key && inSection) {
            if (SameName(text, parsed.nameBegin, parsed.nameEnd, key)) {
                location.keyFound = true;
                location.keyLine = parsed;
                return location;
            }
            location.lastLineOfEntry = line;
        }
    }
    return location;
}

// The file's own line end: that of its first line break, LF for a text without one.
std::string LineBreakOf(const std::string& text) {
    std::size_t lf = text.find('\n');
    if (lf == std::string::npos)
        return !text.empty() && text.back() == '\r' ? "\r\n" : "\n";
    return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

// What completes a last line that has no LF: just the LF when it already ends in CR.
std::string BreakAfterUnterminated(const std::string& text, std::size_t end,
                                   const std::string& lineBreak) {
    return end > 0 && text[end - 1] == '\r' ? "\n" : lineBreak;
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

bool HasBlankEnd(const std::string& s) {
    return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back()));
}

} // namespace

std::optional<std::string> FindProfileValue(const std::string& text, const std::string& section,
                                            const std::string& key) {
    if (section.empty() || key.empty())
        return std::nullopt;
    Location location = Locate(text, section, key);
    if (!location.keyFound)
        return std::nullopt;
    const ParsedLine& line = location.keyLine;
    return text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
}

bool IsWritableSectionName(const std::string& section) {
    return !section.empty() && !HasBlankEnd(section) && !HasLineBreak(section) &&
           section.find(']') == std::string::npos;
}

bool IsWritableKeyName(const std::string& key) {
    return !key.empty() && !HasBlankEnd(key) && !HasLineBreak(key) &&
           key.find('=') == std::string::npos && key.front() != ';' && key.front() != '[';
}

bool IsWritableValue(const std::string& value) {
    return !HasLineBreak(value);
}

std::string WithProfileValue(const std::string& text, const std::string& section,
                             const std::string& key, const std::string& value) {
    Location location = Locate(text, section, key);
    if (location.keyFound) {
        // The value replaces the rest of the line. The blanks after "=" stay unless the
        // new value brings its own, so writing the same value again changes nothing.
        const ParsedLine& line = location.keyLine;
        std::size_t from = text.find('=', line.nameEnd) + 1;
        std::size_t lineEnd = line.valueEnd;
        while (lineEnd < text.size() && IsBlank(text[lineEnd]))
            ++lineEnd;
        if (value.empty() || !IsBlank(value.front()))
            from = line.valueBegin;
        return text.substr(0, from) + value + text.substr(lineEnd);
    }

    const std::string lineBreak = LineBreakOf(text);
    const std::string keyLine = key + "=" + value;
    if (location.sectionFound) {
        const Line& after = location.lastLineOfEntry;
        if (after.endsWithLineFeed)
            return text.substr(0, after.next) + keyLine + lineBreak + text.substr(after.next);
        // The section's last line ends the text without a line break; so does the new one.
        return text + BreakAfterUnterminated(text, text.size(), lineBreak) + keyLine;
    }

    std::string result = text;
    if (!result.empty() && result.back() != '\n')
        result += BreakAfterUnterminated(result, result.size(), lineBreak);
    result += "[" + section + "]" + lineBreak + keyLine + lineBreak;
    return result;
}
