#include "ProfileText.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kByteOrderMarkSize = sizeof kByteOrderMark - 1;

const std::string kCrLf = "\r\n";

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

bool SameName(const std::string& a, const std::string& b) {
    return SameName(a, 0, a.size(), b);
}

void TrimRange(const std::string& text, std::size_t& begin, std::size_t& end) {
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
}

// Where `c` first occurs in [from, to), or `to`.
std::size_t FindWithin(const std::string& text, char c, std::size_t from, std::size_t to) {
    if (from >= to)
        return to;
    const void* found = std::memchr(text.data() + from, c, to - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : to;
}

// Where the lines start: after a byte-order mark, if the text has one.
std::size_t ContentStart(const std::string& text) {
    return text.compare(0, kByteOrderMarkSize, kByteOrderMark) == 0 ? kByteOrderMarkSize : 0;
}

// One line of the text. `contentEnd` excludes the line end; `next` is where the
// following line starts (the text's size for a last line without a line end).
struct Line {
    std::size_t start = 0;
    std::size_t contentEnd = 0;
    std::size_t next = 0;
    bool HasLineEnd() const { return next > contentEnd; }
};

// Walks the lines once. The next CR and the next LF are each looked for once and kept
// until passed, so the walk stays linear however long the lines are.
class LineWalker {
  public:
    explicit LineWalker(const std::string& text)
        : text_(text), pos_(ContentStart(text)), nextCr_(Find('\r', pos_)),
          nextLf_(Find('\n', pos_)) {}

    bool Next(Line& line) {
        const std::size_t size = text_.size();
        if (pos_ >= size)
            return false;
        if (nextCr_ < pos_)
            nextCr_ = Find('\r', pos_);
        if (nextLf_ < pos_)
            nextLf_ = Find('\n', pos_);
        const std::size_t end = std::min(nextCr_, nextLf_);
        line.start = pos_;
        line.contentEnd = end;
        if (end == size)
            line.next = size;
        else if (text_[end] == '\r' && end + 1 < size && text_[end + 1] == '\n')
            line.next = end + 2;
        else
            line.next = end + 1;
        pos_ = line.next;
        return true;
    }

  private:
    std::size_t Find(char c, std::size_t from) const {
        return FindWithin(text_, c, from, text_.size());
    }

    const std::string& text_;
    std::size_t pos_;
    std::size_t nextCr_;
    std::size_t nextLf_;
};

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::size_t nameBegin = 0, nameEnd = 0;   // section or key name, trimmed
    std::size_t equals = 0;                   // key lines: the "=" after the name
    std::size_t valueBegin = 0, valueEnd = 0; // key lines: the value, trimmed
};

// A line whose first non-blank byte is "[" is a section header, named up to the first
// "]" (or the line's end); ";" starts a comment; a line with "=" is a key line. Every
// search stays within the line.
ParsedLine Parse(const std::string& text, const Line& line) {
    ParsedLine parsed;
    std::size_t begin = line.start;
    std::size_t end = line.contentEnd;
    TrimRange(text, begin, end);
    if (begin == end || text[begin] == ';')
        return parsed;
    if (text[begin] == '[') {
        parsed.kind = LineKind::Section;
        parsed.nameBegin = begin + 1;
        parsed.nameEnd = FindWithin(text, ']', begin + 1, end);
        TrimRange(text, parsed.nameBegin, parsed.nameEnd);
        return parsed;
    }
    const std::size_t equals = FindWithin(text, '=', begin, end);
    if (equals == end)
        return parsed;
    parsed.kind = LineKind::Key;
    parsed.nameBegin = begin;
    parsed.nameEnd = equals;
    TrimRange(text, parsed.nameBegin, parsed.nameEnd);
    parsed.equals = equals;
    // Trimmed on its own, so that a blank value's range lies after all its blanks.
    parsed.valueBegin = equals + 1;
    parsed.valueEnd = line.contentEnd;
    TrimRange(text, parsed.valueBegin, parsed.valueEnd);
    return parsed;
}

// Follows which of a list of sections the walk is in. Only the first section of each
// name counts; later sections of the same name are left alone by reads and writes, so
// a write always lands where the next read looks.
class SectionTracker {
  public:
    explicit SectionTracker(std::vector<std::string> names)
        : names_(std::move(names)), seen_(names_.size(), false) {}

    // At a header: the index of the section now entered, or -1 for any other section.
    void Enter(const std::string& text, const ParsedLine& header) {
        current_ = -1;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (!seen_[i] && SameName(text, header.nameBegin, header.nameEnd, names_[i])) {
                seen_[i] = true;
                current_ = static_cast<int>(i);
                ++seenCount_;
                return;
            }
        }
    }
    int Current() const { return current_; }
    // True once every section has been met and left: nothing later can matter.
    bool AllPassed() const { return seenCount_ == names_.size() && current_ < 0; }

  private:
    std::vector<std::string> names_;
    std::vector<bool> seen_;
    std::size_t seenCount_ = 0;
    int current_ = -1;
};

// The distinct section names in order of first appearance, and for each request the
// index of its section in that list.
template <typename Request>
std::vector<std::string> DistinctSections(const std::vector<Request>& requests,
                                          std::vector<int>& sectionOf) {
    std::vector<std::string> names;
    sectionOf.clear();
    for (const Request& request : requests) {
        auto found = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
            return SameName(name, request.Section);
        });
        sectionOf.push_back(static_cast<int>(found - names.begin()));
        if (found == names.end())
            names.push_back(request.Section);
    }
    return names;
}

// The text's own line end: that of its first line break, the system's for a text
// without one.
// A CR at the very end is taken as the start of a CR LF.
std::string LineBreakOf(const std::string& text) {
    const std::size_t start = ContentStart(text);
    const std::size_t lf = FindWithin(text, '\n', start, text.size());
    const std::size_t cr = FindWithin(text, '\r', start, lf);
    if (cr == lf)
        return lf == text.size() ? SystemLineBreak : "\n";
    if (cr + 1 == text.size() || text[cr + 1] == '\n')
        return "\r\n";
    return "\r";
}

// What ends the text's last line before more lines are added after it: nothing for an
// empty text or one ending in a line end; an LF after a CR ending a CR LF text.
std::string Completion(const std::string& text, const std::string& lineBreak) {
    if (text.size() == ContentStart(text) || text.back() == '\n')
        return {};
    if (text.back() == '\r')
        return lineBreak == "\r\n" ? "\n" : "";
    return lineBreak;
}

// True when lines can be inserted right after `line`: it has a line end, and is not a
// lone CR ending a CR LF text (that one is completed first).
bool EndsComplete(const std::string& text, const Line& line, const std::string& lineBreak) {
    if (!line.HasLineEnd())
        return false;
    return !(line.next == text.size() && text.back() == '\r' && lineBreak == "\r\n");
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

bool HasBlankEnd(const std::string& s) {
    return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back()));
}

// One change to the original text: [from, to) becomes `insert`.
struct Edit {
    std::size_t from;
    std::size_t to;
    std::string insert;
};

// The range of a key line that a new value replaces: the rest of the line after "=".
// The blanks after "=" stay unless the new value brings its own, so writing the same
// value again changes nothing.
Edit ValueEdit(const std::string& text, const ParsedLine& line, const std::string& value) {
    std::size_t from = line.equals + 1;
    std::size_t to = line.valueEnd;
    while (to < text.size() && IsBlank(text[to]))
        ++to;
    if (value.empty() || !IsBlank(value.front()))
        from = line.valueBegin;
    return {from, to, value};
}

bool SameKey(const ProfileEntry& a, const ProfileEntry& b) {
    return SameName(a.Section, b.Section) && SameName(a.Key, b.Key);
}

// WithProfileValues for entries that name each key once.
std::string WithDistinctProfileValues(const std::string& text,
                                      const std::vector<ProfileEntry>& distinct) {
    std::vector<int> sectionOf;
    const std::vector<std::string> sectionNames = DistinctSections(distinct, sectionOf);
    SectionTracker sections(sectionNames);
    std::vector<bool> keyFound(distinct.size(), false);
    std::vector<bool> sectionFound(sectionNames.size(), false);
    std::vector<Line> lastLineOfSection(sectionNames.size()); // its header or last key line
    std::vector<Edit> edits;

    Line line;
    for (LineWalker lines(text); lines.Next(line);) {
        const ParsedLine parsed = Parse(text, line);
        if (parsed.kind == LineKind::Section) {
            sections.Enter(text, parsed);
            if (sections.AllPassed())
                break; // nothing after this can change
            if (sections.Current() >= 0) {
                sectionFound[static_cast<std::size_t>(sections.Current())] = true;
                lastLineOfSection[static_cast<std::size_t>(sections.Current())] = line;
            }
        } else if (parsed.kind == LineKind::Key && sections.Current() >= 0) {
            const std::size_t current = static_cast<std::size_t>(sections.Current());
            lastLineOfSection[current] = line;
            for (std::size_t i = 0; i < distinct.size(); ++i) {
                if (sectionOf[i] == sections.Current() && !keyFound[i] &&
                    SameName(text, parsed.nameBegin, parsed.nameEnd, distinct[i].Key)) {
                    keyFound[i] = true;
                    edits.push_back(ValueEdit(text, parsed, distinct[i].Value));
                    break;
                }
            }
        }
    }

    // Missing keys of a section found in the text go after its last key line.
    const std::string lineBreak = LineBreakOf(text);
    // Lines for the end of the text: first those of a found section whose last line ends
    // the text without a line end (only the text's last line can), then new sections in
    // order. One write after another gives the same: once anything is added after that
    // last line, it has a line end and the section's keys go right after it.
    std::vector<std::string> linesAtEnd;
    for (std::size_t s = 0; s < sectionNames.size(); ++s) {
        const bool inside = sectionFound[s] && EndsComplete(text, lastLineOfSection[s], lineBreak);
        const std::size_t at = inside ? lastLineOfSection[s].next : text.size();
        // A lone CR before an LF of the text would join it into one line end, and the
        // line that LF ends would be lost: lines put there end in CR LF.
        const std::string& lineEnd =
            lineBreak == "\r" && at < text.size() && text[at] == '\n' ? kCrLf : lineBreak;
        std::string keyLines;
        for (std::size_t i = 0; i < distinct.size(); ++i) {
            if (static_cast<std::size_t>(sectionOf[i]) == s && !keyFound[i])
                keyLines += distinct[i].Key + "=" + distinct[i].Value + lineEnd;
        }
        if (keyLines.empty())
            continue;
        if (!sectionFound[s]) {
            linesAtEnd.push_back("[" + sectionNames[s] + "]" + lineBreak + keyLines);
        } else if (inside) {
            edits.push_back({at, at, keyLines});
        } else {
            // Without anything after it, the new last line has no line end either.
            keyLines.resize(keyLines.size() - lineBreak.size());
            linesAtEnd.insert(linesAtEnd.begin(), keyLines);
        }
    }

    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.from < b.from; });
    std::string result;
    std::size_t copied = 0;
    for (const Edit& edit : edits) {
        result.append(text, copied, edit.from - copied);
        result += edit.insert;
        copied = edit.to;
    }
    result.append(text, copied, std::string::npos);

    for (const std::string& lines : linesAtEnd) {
        result += Completion(result, lineBreak);
        result += lines;
    }
    return result;
}

} // namespace

std::optional<std::string> FindProfileValue(const std::string& text, const std::string& section,
                                            const std::string& key) {
    return FindProfileValues(text, {{section, key}}).front();
}

std::vector<std::optional<std::string>> FindProfileValues(const std::string& text,
                                                          const std::vector<ProfileKey>& keys) {
    std::vector<std::optional<std::string>> values(keys.size());
    std::vector<int> sectionOf;
    SectionTracker sections(DistinctSections(keys, sectionOf));
    Line line;
    for (LineWalker lines(text); lines.Next(line);) {
        const ParsedLine parsed = Parse(text, line);
        if (parsed.kind == LineKind::Section) {
            sections.Enter(text, parsed);
            if (sections.AllPassed())
                break;
        } else if (parsed.kind == LineKind::Key && sections.Current() >= 0) {
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (sectionOf[i] == sections.Current() && !values[i] && !keys[i].Key.empty() &&
                    SameName(text, parsed.nameBegin, parsed.nameEnd, keys[i].Key))
                    values[i] = text.substr(parsed.valueBegin, parsed.valueEnd - parsed.valueBegin);
            }
        }
    }
    // An empty section name never matches a header's name for a reader.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].Section.empty())
            values[i].reset();
    return values;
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
    return WithProfileValues(text, {{section, key, value}});
}

std::string WithProfileValues(const std::string& text, const std::vector<ProfileEntry>& entries) {
    // A key named again is set again after the entries before it, as a later write
    // would: its blanks after "=" then depend on the value written first.
    std::string result = text;
    std::vector<ProfileEntry> batch;
    for (const ProfileEntry& entry : entries) {
        if (std::any_of(batch.begin(), batch.end(),
                        [&](const ProfileEntry& e) { return SameKey(e, entry); })) {
            result = WithDistinctProfileValues(result, batch);
            batch.clear();
        }
        batch.push_back(entry);
    }
    return WithDistinctProfileValues(result, batch);
}
