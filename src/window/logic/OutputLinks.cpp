#include "OutputLinks.h"

#include "PathChars.h"

#include <string_view>

namespace {

constexpr std::size_t kNone = std::string::npos;
constexpr std::size_t kMaxDigits = 9; // keeps a number within long

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsDelimiter(char c) {
    switch (c) {
    case '"':
    case '\'':
    case '<':
    case '>':
    case '|':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case '`':
        return true;
    default:
        return IsBlank(c);
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAlphaNumeric(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Reads 1 to kMaxDigits digits at `pos`; the position after them, or kNone.
std::size_t ReadNumber(const std::string& line, std::size_t pos, long& value) {
    std::size_t end = pos;
    value = 0;
    while (end < line.size() && IsDigit(line[end])) {
        if (end - pos == kMaxDigits)
            return kNone;
        value = value * 10 + (line[end] - '0');
        ++end;
    }
    return end == pos ? kNone : end;
}

// A line number ends the form when no word, version or path goes on after it
// ("a.c:3abc", "pkg:1.2", "host:80/index" are not locations).
bool EndsNumber(const std::string& line, std::size_t end) {
    if (end >= line.size())
        return true;
    const char c = line[end];
    if (IsAlphaNumeric(c) || c == '/' || c == '\\')
        return false;
    return !(c == '.' && end + 1 < line.size() && IsDigit(line[end + 1]));
}

// ":line" or ":line:column" at `pos` (a colon); the end of the form, or kNone.
std::size_t ReadColonForm(const std::string& line, std::size_t pos, long& number, long& column) {
    std::size_t end = ReadNumber(line, pos + 1, number);
    if (end == kNone)
        return kNone;
    column = 0;
    if (end < line.size() && line[end] == ':') {
        long value = 0;
        const std::size_t columnEnd = ReadNumber(line, end + 1, value);
        if (columnEnd != kNone && EndsNumber(line, columnEnd)) {
            column = value;
            return columnEnd;
        }
    }
    return EndsNumber(line, end) ? end : kNone;
}

// "(line)" or "(line,column)" at `pos` (an opening parenthesis); the end after ")".
std::size_t ReadParenthesisForm(const std::string& line, std::size_t pos, long& number,
                                long& column) {
    std::size_t end = ReadNumber(line, pos + 1, number);
    if (end == kNone)
        return kNone;
    column = 0;
    if (end < line.size() && line[end] == ',') {
        end = ReadNumber(line, end + 1, column);
        if (end == kNone)
            return kNone;
    }
    return end < line.size() && line[end] == ')' ? end + 1 : kNone;
}

// File "path", line N at `pos`: the end of the form, and the path's bytes.
std::size_t ReadQuotedForm(const std::string& line, std::size_t pos, PathStyle style,
                           std::size_t& pathBegin, std::size_t& pathEnd, long& number) {
    static constexpr std::string_view kOpening = "File \"";
    static constexpr std::string_view kLine = "\", line ";
    if (std::string_view(line).substr(pos, kOpening.size()) != kOpening)
        return kNone;
    pathBegin = pos + kOpening.size();
    pathEnd = pathBegin;
    while (pathEnd < line.size() && line[pathEnd] != '"')
        pathEnd += pathchars::CharLength(line, pathEnd, style);
    if (pathEnd == pathBegin || std::string_view(line).substr(pathEnd, kLine.size()) != kLine)
        return kNone;
    const std::size_t end = ReadNumber(line, pathEnd + kLine.size(), number);
    return end != kNone && EndsNumber(line, end) ? end : kNone;
}

// A path that is really a URL or a clock time.
bool LooksLikeNoPath(const std::string& path) {
    if (path.find("://") != std::string::npos)
        return true;
    return path.find_first_not_of("0123456789:.") == std::string::npos;
}

// Byte positions where a character starts (Windows style: not a trail byte).
std::vector<bool> CharacterStarts(const std::string& line, PathStyle style) {
    std::vector<bool> starts(line.size() + 1, false);
    for (std::size_t pos = 0; pos < line.size(); pos += pathchars::CharLength(line, pos, style))
        starts[pos] = true;
    starts[line.size()] = true;
    return starts;
}

// A field's name stands alone at [begin, end): a delimiter or the line's edge on either
// side; after it, also punctuation that ends a sentence or a clause.
bool StandsAlone(const std::string& line, std::size_t begin, std::size_t end,
                 const std::vector<bool>& starts) {
    if (!starts[begin] || !starts[end])
        return false;
    if (begin > 0 && !(starts[begin - 1] && IsDelimiter(line[begin - 1])))
        return false;
    if (end == line.size() || IsDelimiter(line[end]))
        return true;
    const char c = line[end];
    if (c == ':' || c == ',' || c == ';')
        return true;
    const bool lastOrBeforeBlank = end + 1 == line.size() || IsBlank(line[end + 1]);
    return (c == '.' || c == '!' || c == '?') && lastOrBeforeBlank;
}

class Scanner {
  public:
    Scanner(const std::string& line, PathStyle style) : line_(line), style_(style) {}

    std::vector<LinkCandidate> Run() {
        std::size_t pos = 0;
        while (pos < line_.size()) {
            const std::size_t end = FormAt(pos);
            if (end != kNone) {
                // Nothing after a found form reads back into it.
                pos = end;
                wordStart_ = end;
                lineStartOpen_ = false;
                lastQuote_ = quoteBefore_ = kNone;
                continue;
            }
            Step(pos);
            pos += pathchars::CharLength(line_, pos, style_);
        }
        return std::move(found_);
    }

  private:
    // A form at `pos`: its candidates are added and its end returned; else kNone.
    std::size_t FormAt(std::size_t pos) {
        const char c = line_[pos];
        long number = 0;
        long column = 0;
        if (c == 'F') {
            std::size_t pathBegin = 0;
            std::size_t pathEnd = 0;
            const std::size_t end = ReadQuotedForm(line_, pos, style_, pathBegin, pathEnd, number);
            if (end != kNone && Add(pos, end, pathBegin, pathEnd, number, 0))
                return end;
            return kNone;
        }
        std::size_t end = kNone;
        if (c == ':')
            end = ReadColonForm(line_, pos, number, column);
        else if (c == '(')
            end = ReadParenthesisForm(line_, pos, number, column);
        if (end == kNone)
            return kNone;
        // "my file.c":3 - the quoted stretch just before the form.
        if (pos > 0 && lastQuote_ == pos - 1 && quoteBefore_ != kNone)
            return Add(quoteBefore_, end, quoteBefore_ + 1, pos - 1, number, column) ? end : kNone;
        bool any = false;
        // An absolute path with blanks from the line's start, before the last word alone.
        if (lineStartOpen_ && firstText_ != kNone && firstText_ < wordStart_ &&
            IsAbsolutePath(line_.substr(firstText_, pos - firstText_), style_))
            any = Add(firstText_, end, firstText_, pos, number, column);
        if (wordStart_ < pos)
            any = Add(wordStart_, end, wordStart_, pos, number, column) || any;
        return any ? end : kNone;
    }

    bool Add(std::size_t begin, std::size_t end, std::size_t pathBegin, std::size_t pathEnd,
             long number, long column) {
        std::string path = line_.substr(pathBegin, pathEnd - pathBegin);
        if (path.empty() || LooksLikeNoPath(path))
            return false;
        found_.push_back(LinkCandidate{begin, end, std::move(path), number, column});
        return true;
    }

    // Keeps track of where the current word and the line's text start, and of quotes.
    void Step(std::size_t pos) {
        const char c = line_[pos];
        const bool single = pathchars::CharLength(line_, pos, style_) == 1;
        if (firstText_ == kNone && !IsBlank(c))
            firstText_ = pos;
        if (!single || !IsDelimiter(c))
            return;
        wordStart_ = pos + 1;
        if (!IsBlank(c))
            lineStartOpen_ = false;
        if (c == '"') {
            quoteBefore_ = lastQuote_;
            lastQuote_ = pos;
        }
    }

    const std::string& line_;
    PathStyle style_;
    std::vector<LinkCandidate> found_;
    std::size_t wordStart_ = 0;
    std::size_t firstText_ = kNone;
    bool lineStartOpen_ = true; // only blanks delimit text since the line's start
    std::size_t lastQuote_ = kNone;
    std::size_t quoteBefore_ = kNone;
};

} // namespace

bool IsAbsolutePath(const std::string& path, PathStyle style) {
    if (style == PathStyle::Posix)
        return !path.empty() && path[0] == '/';
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/') &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    const bool unc = path.size() >= 3 && (path[0] == '\\' || path[0] == '/') &&
                     (path[1] == '\\' || path[1] == '/');
    return drive || unc;
}

std::vector<LinkCandidate> FindLinkCandidates(const std::string& line, PathStyle style,
                                              const std::vector<std::string>& fieldNames) {
    std::vector<LinkCandidate> found = Scanner(line, style).Run();
    if (fieldNames.empty())
        return found;
    const std::vector<bool> starts = CharacterStarts(line, style);
    for (const std::string& name : fieldNames) {
        if (name.empty())
            continue;
        for (std::size_t at = line.find(name); at != std::string::npos;
             at = line.find(name, at + 1)) {
            if (StandsAlone(line, at, at + name.size(), starts))
                found.push_back(LinkCandidate{at, at + name.size(), name, 0, 0});
        }
    }
    return found;
}

std::vector<std::string> FieldFileNames(const std::string& inputField, int inMode,
                                        const std::string& outputField) {
    std::vector<std::string> names;
    std::string name;
    bool quoted = false;
    const char separator = inMode == 1 ? '+' : ' ';
    for (const char c : inputField + separator) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == separator || IsBlank(c))) {
            if (!name.empty())
                names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    std::string output;
    for (const char c : outputField) {
        if (c != '"')
            output += c;
    }
    const std::size_t first = output.find_first_not_of(" \t");
    if (first != std::string::npos)
        names.push_back(output.substr(first, output.find_last_not_of(" \t") - first + 1));
    return names;
}
