/*
 * Turns a run's facts into the text of run.ini and reads them back. RunFactsText writes a [Run]
 * section with one key per line and escapes free-text values with EscapeFactValue. ParseRunFacts
 * looks up the same keys through FindProfileValues, unescapes them, and rejects the whole text
 * when a required value is missing or cannot be read. The EndingNames table is used in both
 * directions, so each name written is one the reader accepts.
 */
#include "RunFactsFile.h"

#include "ProfileText.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

struct EndingName {
    RunEnding Ending;
    const char* Name;
};

// Maps endings to their stored names for both writing and reading; an ending with no entry here is
// written under the default name "running".
const EndingName EndingNames[] = {
    {RunEnding::Running, "running"},         {RunEnding::Exited, "exited"},
    {RunEnding::Signalled, "signalled"},     {RunEnding::Stopped, "stopped"},
    {RunEnding::StartFailed, "startFailed"},
};

const char* const Section = "Run";

std::string GapText(const StreamGap& gap) {
    return std::to_string(gap.Offset) + "," + std::to_string(gap.Bytes);
}

// Accepts only one to nineteen digits, with no sign or blanks, so the value stays below 10^19 and
// fits in 64 bits. For example, "0012" gives 12, while "" and "+3" fail.
bool ParseUnsigned(const std::string& text, std::uint64_t& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 19)
        return false;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return true;
}

// An optional leading '-' and a magnitude of at most 2^62 keep the negation within long long. For
// example, "-5" gives -5, while "--5" fails because the remaining "-5" is not all digits.
bool ParseInteger(const std::string& text, long long& value) {
    std::uint64_t magnitude = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!ParseUnsigned(negative ? text.substr(1) : text, magnitude) || magnitude > (1ull << 62))
        return false;
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

// Splits at the first comma, so "12,0" gives Offset 12 and Bytes 0; "1,2,3" fails because "2,3" is
// not all digits.
bool ParseGap(const std::string& text, StreamGap& gap) {
    const std::size_t comma = text.find(',');
    return comma != std::string::npos && ParseUnsigned(text.substr(0, comma), gap.Offset) &&
           ParseUnsigned(text.substr(comma + 1), gap.Bytes);
}

} // namespace

// Blanks are escaped only outside the first and last non-blank character, and an all-blank value
// has every blank escaped. For example, " a b" becomes "%20a b", and "%" always becomes "%25".
std::string EscapeFactValue(const std::string& value) {
    const std::size_t first = value.find_first_not_of(" \t");
    const std::size_t last = value.find_last_not_of(" \t");
    std::string text;
    text.reserve(value.size());
    for (std::size_t at = 0; at < value.size(); ++at) {
        const char c = value[at];
        const bool edge = first == std::string::npos || at < first || at > last;
        if (c == '%' || c == '\r' || c == '\n' || (edge && (c == ' ' || c == '\t'))) {
            char code[4];
            // "%%%02X" yields three characters plus the terminator, which exactly fills code.
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            text += code;
        } else {
            text += c;
        }
    }
    return text;
}

std::string UnescapeFactValue(const std::string& value) {
    std::string text;
    text.reserve(value.size());
    for (std::size_t at = 0; at < value.size(); ++at) {
        // Decodes only when two characters follow the '%' and both are hex digits; otherwise the
        // '%' is kept as it is. Because the escaper always writes two uppercase digits, it
        // round-trips.
        if (value[at] == '%' && at + 2 < value.size()) {
            const std::string hex = value.substr(at + 1, 2);
            if (hex.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos) {
                text += static_cast<char>(std::strtoul(hex.c_str(), nullptr, 16));
                at += 2;
                continue;
            }
        }
        text += value[at];
    }
    return text;
}

std::string RunFactsText(const RunFacts& facts, bool running, const WriterMark& writer) {
    // A running record always says running, whatever facts.Ending holds.
    RunEnding ending = running ? RunEnding::Running : facts.Ending;
    std::string endingName = "running";
    for (const EndingName& name : EndingNames) {
        if (name.Ending == ending)
            endingName = name.Name;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", facts.Seconds);
    const std::pair<const char*, std::string> keys[] = {
        {"State", running ? "running" : "ended"},
        {"Writer", MarkText(writer)},
        {"CommandLine", EscapeFactValue(facts.CommandLine)},
        {"Folder", EscapeFactValue(facts.Folder)},
        {"Start", facts.Start},
        {"StartMilliseconds", std::to_string(facts.StartMilliseconds)},
        {"Seconds", seconds},
        {"Ending", endingName},
        {"ExitCode", std::to_string(facts.ExitCode)},
        {"Signal", std::to_string(facts.Signal)},
        {"StartError", EscapeFactValue(facts.StartError)},
        {"InputBytes", std::to_string(facts.InputBytes)},
        {"OutputBytes", std::to_string(facts.OutputBytes)},
        {"ErrorBytes", std::to_string(facts.ErrorBytes)},
        {"InputGap", GapText(facts.InputGap)},
        {"OutputGap", GapText(facts.OutputGap)},
        {"ErrorGap", GapText(facts.ErrorGap)},
    };
    std::string text = std::string("[") + Section + "]" + SystemLineBreak;
    for (const auto& key : keys)
        text += std::string(key.first) + "=" + key.second + SystemLineBreak;
    return text;
}

std::optional<ReadFacts> ParseRunFacts(const std::string& text) {
    // The order must match the keys in RunFactsText, because value(i) reads by position.
    const char* const names[] = {
        "State",       "Writer",     "CommandLine", "Folder",    "Start",      "StartMilliseconds",
        "Seconds",     "Ending",     "ExitCode",    "Signal",    "StartError", "InputBytes",
        "OutputBytes", "ErrorBytes", "InputGap",    "OutputGap", "ErrorGap"};
    std::vector<ProfileKey> keys;
    for (const char* name : names)
        keys.push_back({Section, name});
    const std::vector<std::optional<std::string>> values = FindProfileValues(text, keys);
    // A missing key reads as empty, which the checks below reject for State, Start and every
    // number; the text fields may stay empty.
    auto value = [&](std::size_t index) { return values[index].value_or(""); };

    ReadFacts read;
    RunFacts& facts = read.Facts;
    const std::string state = value(0);
    if (state != "running" && state != "ended")
        return std::nullopt;
    read.Running = state == "running";
    std::size_t at = 0;
    if (!ReadMark(value(1), at, read.Writer))
        return std::nullopt;
    facts.CommandLine = UnescapeFactValue(value(2));
    facts.Folder = UnescapeFactValue(value(3));
    facts.Start = value(4);
    long long number = 0;
    if (facts.Start.empty() || !ParseInteger(value(5), number))
        return std::nullopt;
    facts.StartMilliseconds = number;
    char* end = nullptr;
    const std::string seconds = value(6);
    facts.Seconds = std::strtod(seconds.c_str(), &end);
    // The end-pointer test rejects trailing text such as "1.5s", and !(x >= 0) rejects negative
    // values and NaN.
    if (seconds.empty() || end != seconds.c_str() + seconds.size() || !(facts.Seconds >= 0))
        return std::nullopt;
    bool known = false;
    for (const EndingName& name : EndingNames) {
        if (value(7) == name.Name) {
            facts.Ending = name.Ending;
            known = true;
        }
    }
    // State and Ending must agree: Ending=running only with State=running, and any other ending
    // only with State=ended.
    if (!known || (facts.Ending == RunEnding::Running) != read.Running)
        return std::nullopt;
    long long exitCode = 0, signal = 0;
    if (!ParseInteger(value(8), exitCode) || !ParseInteger(value(9), signal))
        return std::nullopt;
    facts.ExitCode = static_cast<int>(exitCode);
    facts.Signal = static_cast<int>(signal);
    facts.StartError = UnescapeFactValue(value(10));
    if (!ParseUnsigned(value(11), facts.InputBytes) ||
        !ParseUnsigned(value(12), facts.OutputBytes) ||
        !ParseUnsigned(value(13), facts.ErrorBytes) || !ParseGap(value(14), facts.InputGap) ||
        !ParseGap(value(15), facts.OutputGap) || !ParseGap(value(16), facts.ErrorGap))
        return std::nullopt;
    return read;
}
