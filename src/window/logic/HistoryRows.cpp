/*
 * Turns a run's recorded facts into the texts of the history list's cells and decides which runs
 * the list's filter keeps. HistoryCellText dispatches on the column to small formatters for the
 * start time, command line, ending, duration and output sizes. HistoryFilterKeeps tests the kind
 * of ending and then looks for the filter text in the command line, ignoring ASCII case.
 */
#include "HistoryRows.h"
#include "Translate.h"

#include <algorithm>
#include <cstdio>

namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string SizeText(std::uint64_t bytes) {
    if (bytes < 1024)
        return std::to_string(bytes) + " B";
    const char* units[] = {"KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f 秒", seconds);
    return text;
}

// "2026-12-15T21:37:18+09:00" shown as "2026-12-15 21:37:18".
std::string StartText(const std::string& start) {
    // Text not shaped like a date, a 'T' and a time is shown unchanged.
    if (start.size() < 19 || start[10] != 'T')
        return start;
    return start.substr(0, 10) + " " + start.substr(11, 8);
}

} // namespace

// Running breaks out of the switch, so it shares the final return with any value the switch does
// not name.
std::string EndingText(const RunFacts& facts) {
    switch (facts.Ending) {
    case RunEnding::Exited:
        return VT_("終了コード ") + std::to_string(facts.ExitCode);
    case RunEnding::Signalled:
        return VT_("シグナル ") + std::to_string(facts.Signal);
    case RunEnding::Stopped:
        return VT_("停止");
    case RunEnding::StartFailed:
        return VT_("起動失敗");
    case RunEnding::Interrupted:
        return VT_("中断");
    case RunEnding::Running:
        break;
    }
    return VT_("実行中");
}

void SplitProgram(const std::string& commandLine, std::string& program, std::string& parameters) {
    std::size_t end = 0;
    // A quoted program runs to the next quote, and both quotes are dropped: "my app" -x gives the
    // program my app and the parameters -x. Without a closing quote the whole rest is the program.
    if (!commandLine.empty() && commandLine[0] == '"') {
        const std::size_t quote = commandLine.find('"', 1);
        program = commandLine.substr(1, quote == std::string::npos ? std::string::npos : quote - 1);
        end = quote == std::string::npos ? commandLine.size() : quote + 1;
    } else {
        end = std::min(commandLine.find(' '), commandLine.size());
        program = commandLine.substr(0, end);
    }
    // Blanks after the program are skipped, so "ls   -l" gives the parameters "-l".
    const std::size_t rest = commandLine.find_first_not_of(' ', end);
    parameters = rest == std::string::npos ? std::string() : commandLine.substr(rest);
}

std::string HistoryCellText(const HistoryEntry& entry, HistoryColumn column) {
    const RunFacts& facts = entry.Facts;
    std::string program, parameters;
    switch (column) {
    case HistoryColumn::Start:
        return StartText(facts.Start);
    case HistoryColumn::Program:
        SplitProgram(facts.CommandLine, program, parameters);
        return program;
    case HistoryColumn::Parameters:
        SplitProgram(facts.CommandLine, program, parameters);
        return parameters;
    case HistoryColumn::Ending:
        return EndingText(facts);
    case HistoryColumn::Duration:
        // A run still being written has no duration yet.
        return facts.Ending == RunEnding::Running ? std::string() : SecondsText(facts.Seconds);
    case HistoryColumn::Sizes:
        return SizeText(facts.OutputBytes) + " / " + SizeText(facts.ErrorBytes);
    }
    return {};
}

bool HistoryFilterKeeps(const HistoryEntry& entry, const std::string& text, HistoryKind kind) {
    const RunFacts& facts = entry.Facts;
    // Failed covers every finished run that did not exit with code 0. A running run is neither
    // failed nor succeeded, so only All keeps it.
    const bool succeeded = facts.Ending == RunEnding::Exited && facts.ExitCode == 0;
    const bool failed = !succeeded && facts.Ending != RunEnding::Running;
    if ((kind == HistoryKind::Failed && !failed) || (kind == HistoryKind::Succeeded && !succeeded))
        return false;
    const std::string& line = facts.CommandLine;
    // Only ASCII letters are lowered, so any other byte, such as one of a multibyte character,
    // must match exactly.
    return std::search(line.begin(), line.end(), text.begin(), text.end(),
                       [](char a, char b) { return AsciiLower(a) == AsciiLower(b); }) != line.end();
}
