/*
 * Reads and rewrites a job's environment inside profile-format text. Variables are the
 * "Name=Value" lines of the first [Environment] section, found with a line splitter kept here. The
 * Unset and TimeLimit settings are keys of the [Velbrask] section and go through the shared
 * profile helpers. Reading reports each unusable line or name in `skipped` and leaves it out.
 * Writing changes only what would read back differently, so an unchanged environment returns the
 * text unchanged. JobEnvironmentProblem checks an environment before it is saved. It rejects
 * anything that could not be written and read back the same.
 */
#include "EnvironmentSection.h"

#include "ProfileFile.h"
#include "ProfileText.h"

#include <optional>

namespace {

const char kSection[] = "Environment";
const char kOptions[] = "Velbrask";
const char kUnset[] = "Unset";
const char kTimeLimit[] = "TimeLimit";

// Byte offsets into the text. On a last line with no break, ContentEnd and Next are equal.
struct TextLine {
    std::size_t Start = 0;      // of its content
    std::size_t ContentEnd = 0; // before its line end
    std::size_t Next = 0;       // where the next line starts
};

// The text's lines: each ends at LF, CR LF or a lone CR, as the profile reader splits
// them; a UTF-8 byte-order mark before the first belongs to none.
std::vector<TextLine> SplitLines(const std::string& text) {
    std::vector<TextLine> lines;
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < text.size()) {
        TextLine line;
        line.Start = at;
        // For "a\r\nb" this gives {0,1,3} and then {3,4,4}. A text ending in a break yields no
        // empty last line.
        line.ContentEnd = std::min(text.find_first_of("\r\n", at), text.size());
        line.Next = line.ContentEnd;
        if (line.Next < text.size())
            line.Next += text.compare(line.Next, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back(line);
        at = line.Next;
    }
    return lines;
}

// Compares case-insensitively for ASCII letters only; every other byte must match exactly, so
// "ENVIRONMENT" names the section.
bool SameAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The section a header line names (up to its "]"), or nothing for any other line.
std::optional<std::string> HeaderName(const std::string& content) {
    const std::string trimmed = TrimBlanks(content);
    if (trimmed.empty() || trimmed.front() != '[')
        return std::nullopt;
    // A header with no "]" names everything after its "[".
    return TrimBlanks(trimmed.substr(1, trimmed.find(']') - 1));
}

// A line that holds nothing: blank, or a comment.
bool IsEmptyLine(const std::string& content) {
    const std::string trimmed = TrimBlanks(content);
    return trimmed.empty() || trimmed.front() == ';';
}

// Where the variables' lines are: the lines after the first [Environment] header up to
// the next header. `header` is -1 when the text has no such section.
struct SectionPlace {
    int Header = -1;
    std::size_t First = 0, End = 0; // line indexes of its body
};

// Only the first [Environment] header counts. After it, the next header of any name ends the body,
// even a second [Environment]. Without that header, Header stays -1.
SectionPlace FindSection(const std::string& text, const std::vector<TextLine>& lines) {
    SectionPlace place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<std::string> name =
            HeaderName(text.substr(lines[i].Start, lines[i].ContentEnd - lines[i].Start));
        if (!name)
            continue;
        // A section has already been found, so this header, whatever it names, closes it.
        if (place.Header >= 0) {
            place.End = i;
            return place;
        }
        if (SameAscii(*name, kSection)) {
            place.Header = static_cast<int>(i);
            place.First = i + 1;
        }
    }
    place.End = lines.size();
    return place;
}

std::string Content(const std::string& text, const TextLine& line) {
    return text.substr(line.Start, line.ContentEnd - line.Start);
}

// The line numbers in skipped messages are 1-based and count every line of the text, not only the
// section's.
std::vector<EnvironmentVariable> ReadVariables(const std::string& text,
                                               std::vector<std::string>* skipped) {
    std::vector<EnvironmentVariable> variables;
    const std::vector<TextLine> lines = SplitLines(text);
    const SectionPlace place = FindSection(text, lines);
    if (place.Header < 0)
        return variables;
    for (std::size_t i = place.First; i < place.End; ++i) {
        const std::string content = Content(text, lines[i]);
        if (IsEmptyLine(content))
            continue;
        const std::string line = content.substr(content.find_first_not_of(" \t"));
        const std::optional<EnvironmentVariable> variable = SplitEnvironmentLine(line);
        std::string problem =
            variable ? EnvironmentNameProblem(variable->Name) : "「名前=値」の形ではありません";
        if (problem.empty())
            problem = EnvironmentValueProblem(variable->Value);
        if (problem.empty())
            variables.push_back(*variable);
        else if (skipped)
            skipped->push_back(std::string("[") + kSection + "] " + std::to_string(i + 1) +
                               " 行目: " + problem + ": " + line);
    }
    return variables;
}

// The names of an Unset value: ";" between them, blanks around each ignored.
std::vector<std::string> ReadUnset(const std::string& value, std::vector<std::string>* skipped) {
    std::vector<std::string> names;
    for (const std::string& name : SplitNameList(value)) {
        const std::string problem = EnvironmentNameProblem(name);
        if (problem.empty())
            names.push_back(name);
        else if (skipped)
            skipped->push_back(std::string("[") + kOptions + "] " + kUnset + ": " + problem + ": " +
                               name);
    }
    return names;
}

// For {"A","B"} gives "A;B"; no names give an empty string.
std::string UnsetText(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ";") + name;
    return text;
}

// Uses the text's first line break, so a file written with CR LF keeps it; text with no break at
// all takes SystemLineBreak.
std::string LineBreakOf(const std::string& text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string::npos)
        return SystemLineBreak;
    return text.compare(at, 2, "\r\n") == 0 ? "\r\n" : text.substr(at, 1);
}

// Rewrites the section so that it reads back as `variables`. Every non-empty line of the body is
// dropped, the unusable ones too, and one block of "Name=Value" lines takes the place of the
// first. Blank and comment lines stay where they were. An empty list with no section reads the
// same as the text, so the text comes back unchanged.
std::string WithVariables(const std::string& text,
                          const std::vector<EnvironmentVariable>& variables) {
    if (ReadVariables(text, nullptr) == variables)
        return text;
    const std::string lineBreak = LineBreakOf(text);
    std::string block;
    for (const EnvironmentVariable& variable : variables)
        block += variable.Name + "=" + variable.Value + lineBreak;
    const std::vector<TextLine> lines = SplitLines(text);
    const SectionPlace place = FindSection(text, lines);
    if (place.Header < 0) {
        std::string result = text;
        // A text whose last line has no break gets one, so the new header starts its own line.
        if (!result.empty() && result.back() != '\n' && result.back() != '\r')
            result += lineBreak;
        return result + "[" + kSection + "]" + lineBreak + block;
    }
    // The variables' lines go where the first of the old ones was, else after the header.
    std::string result;
    std::size_t copied = 0;
    std::optional<std::size_t> insertAt;
    for (std::size_t i = place.First; i < place.End; ++i) {
        if (IsEmptyLine(Content(text, lines[i])))
            continue;
        if (!insertAt)
            insertAt = lines[i].Start;
        // Keeps the blank and comment lines between the previous dropped line and this one.
        result.append(text, copied, lines[i].Start - copied);
        if (*insertAt == lines[i].Start)
            result += block;
        copied = lines[i].Next;
    }
    // A section holding only blank or comment lines gets the block right after its header line.
    if (!insertAt) {
        const TextLine& header = lines[static_cast<std::size_t>(place.Header)];
        result.append(text, 0, header.Next);
        if (header.Next == header.ContentEnd)
            result += lineBreak; // the header ended the text
        result += block;
        copied = header.Next;
    }
    result.append(text, copied, std::string::npos);
    return result;
}

} // namespace

// The values come back in the order of the keys asked for: [0] is Unset and [1] is TimeLimit. A
// TimeLimit that cannot be read is reported and leaves the limit at its default.
JobEnvironment ReadJobEnvironment(const std::string& text, std::vector<std::string>& skipped) {
    JobEnvironment environment;
    environment.Set = ReadVariables(text, &skipped);
    const std::vector<std::optional<std::string>> values =
        FindProfileValues(text, {{kOptions, kUnset}, {kOptions, kTimeLimit}});
    if (values[0])
        environment.Unset = ReadUnset(WithinReadLimit(*values[0]), &skipped);
    if (values[1]) {
        if (const std::optional<std::int64_t> limit = ParseTimeLimit(*values[1]))
            environment.TimeLimitMilliseconds = *limit;
        else
            skipped.push_back(std::string("[") + kOptions + "] " + kTimeLimit +
                              ": 秒数として読めません: " + *values[1]);
    }
    return environment;
}

// Unset is compared by the names it reads as, so "A ; B" is kept when the names are still A and B.
// An absent TimeLimit with a limit of 0 writes nothing. Only then are the variables' lines
// rewritten on top of the updated text.
std::string WithJobEnvironment(const std::string& text, const JobEnvironment& environment) {
    std::vector<ProfileEntry> entries;
    const std::vector<std::optional<std::string>> values =
        FindProfileValues(text, {{kOptions, kUnset}, {kOptions, kTimeLimit}});
    // A key is written when what it reads as changes (an unusable part reads as nothing);
    // a missing one only when it holds something.
    if (values[0] ? ReadUnset(*values[0], nullptr) != environment.Unset
                  : !environment.Unset.empty())
        entries.push_back({kOptions, kUnset, UnsetText(environment.Unset)});
    if (values[1] ? ParseTimeLimit(*values[1]).value_or(0) != environment.TimeLimitMilliseconds
                  : environment.TimeLimitMilliseconds != 0)
        entries.push_back({kOptions, kTimeLimit, TimeLimitText(environment.TimeLimitMilliseconds)});
    const std::string withKeys = entries.empty() ? text : WithProfileValues(text, entries);
    return WithVariables(withKeys, environment.Set);
}

// Returns the first problem in this order: a variable's name or value, then an Unset name, then
// the joined Unset length, then a negative time limit. An empty string means the environment can
// be saved.
std::string JobEnvironmentProblem(const JobEnvironment& environment) {
    for (const EnvironmentVariable& variable : environment.Set) {
        std::string problem = EnvironmentNameProblem(variable.Name);
        if (problem.empty())
            problem = EnvironmentValueProblem(variable.Value);
        if (!problem.empty())
            return std::string("[") + kSection + "] " + variable.Name + ": " + problem;
    }
    for (const std::string& name : environment.Unset) {
        std::string problem = EnvironmentNameProblem(name);
        // A ";" inside a name would split it in two when the joined list is read back.
        if (problem.empty() && name.find(';') != std::string::npos)
            problem = "名前に「;」は使えません";
        if (!problem.empty())
            return std::string("[") + kOptions + "] " + kUnset + ": " + problem + ": " + name;
    }
    // The limit applies to the joined "A;B" text, since that is the single value written.
    if (UnsetText(environment.Unset).size() > ProfileValueLimit)
        return std::string("[") + kOptions + "] " + kUnset + " の値が " +
               std::to_string(ProfileValueLimit) + " バイトを超えるため保存できません";
    if (environment.TimeLimitMilliseconds < 0)
        return std::string("[") + kOptions + "] " + kTimeLimit + ": 秒数が負です";
    return {};
}
