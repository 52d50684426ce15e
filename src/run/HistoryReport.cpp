/*
 * Formats a listing of runs in two ways: tab-separated lines, or one JSON array. Entries appear in
 * the listing's own order. Each line uses EndingText for the run's end, while the JSON uses
 * EndingName together with separate exit, signal and flag fields. Every JSON text value passes
 * through JsonString, which converts the system's text to UTF-8 before escaping.
 */
#include "HistoryReport.h"

#include <cstdio>

namespace {

// Any value not handled by a case, like Running, falls through to "running".
std::string EndingText(const RunFacts& facts) {
    switch (facts.Ending) {
    case RunEnding::Exited:
        return "exit " + std::to_string(facts.ExitCode);
    case RunEnding::Signalled:
        return "signal " + std::to_string(facts.Signal);
    case RunEnding::Stopped:
        return "stopped";
    case RunEnding::StartFailed:
        return "start failed";
    case RunEnding::Interrupted:
        return "中断";
    case RunEnding::Running:
        break;
    }
    return "running";
}

// Seconds are printed with three decimals, so 1.5 gives "1.500".
std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// These are the JSON "ending" values, which differ from the line texts: StartFailed gives
// "startFailed", not "start failed".
const char* EndingName(RunEnding ending) {
    switch (ending) {
    case RunEnding::Exited:
        return "exited";
    case RunEnding::Signalled:
        return "signalled";
    case RunEnding::Stopped:
        return "stopped";
    case RunEnding::StartFailed:
        return "startFailed";
    case RunEnding::Interrupted:
        return "interrupted";
    case RunEnding::Running:
        break;
    }
    return "running";
}

std::string NumberOrNull(bool present, long long number) {
    return present ? std::to_string(number) : "null";
}

const char* Boolean(bool value) {
    return value ? "true" : "false";
}

} // namespace

std::string HistoryLines(const HistoryListing& listing) {
    std::string text;
    for (const HistoryEntry& entry : listing.Entries) {
        const RunFacts& facts = entry.Facts;
        text += std::to_string(entry.Number) + "\t" + facts.Start + "\t" + EndingText(facts) +
                "\t" + SecondsText(facts.Seconds) + "\t" + facts.CommandLine + "\n";
    }
    return text;
}

std::string JsonString(const std::string& text) {
    // Conversion comes first, so escaping runs over UTF-8 bytes. Bytes of 0x80 and above pass
    // unchanged, which keeps multi-byte characters whole.
    const std::string utf8 = SystemTextToUtf8(text);
    std::string json = "\"";
    for (const char c : utf8) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", byte);
            json += code;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string HistoryJson(const HistoryListing& listing) {
    std::string json = "[";
    for (const HistoryEntry& entry : listing.Entries) {
        const RunFacts& facts = entry.Facts;
        const bool exited = facts.Ending == RunEnding::Exited;
        // The text is "[" alone only before the first entry, so only later entries get a comma.
        json += json.size() == 1 ? "\n" : ",\n";
        // exitCode is a number only for an Exited run and null otherwise. signal is null whenever
        // it is zero.
        json += "{\"number\":" + std::to_string(entry.Number) +
                ",\"start\":" + JsonString(facts.Start) +
                ",\"seconds\":" + SecondsText(facts.Seconds) +
                ",\"ending\":" + JsonString(EndingName(facts.Ending)) +
                ",\"exitCode\":" + NumberOrNull(exited, facts.ExitCode) +
                ",\"signal\":" + NumberOrNull(facts.Signal != 0, facts.Signal) +
                ",\"stopped\":" + Boolean(facts.Ending == RunEnding::Stopped) +
                ",\"startFailed\":" + Boolean(facts.Ending == RunEnding::StartFailed) +
                ",\"interrupted\":" + Boolean(facts.Ending == RunEnding::Interrupted) +
                ",\"startError\":" + JsonString(facts.StartError) +
                ",\"commandLine\":" + JsonString(facts.CommandLine) +
                ",\"folder\":" + JsonString(facts.Folder) +
                ",\"settingsFile\":" + JsonString(entry.SettingsFile()) +
                ",\"inputBytes\":" + std::to_string(facts.InputBytes) +
                ",\"outputBytes\":" + std::to_string(facts.OutputBytes) +
                ",\"errorBytes\":" + std::to_string(facts.ErrorBytes) + "}";
    }
    // An empty listing gives "[]" on one line.
    return json + (listing.Entries.empty() ? "]\n" : "\n]\n");
}
