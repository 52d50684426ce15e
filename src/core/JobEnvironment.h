#pragma once
// The job's own environment and time limit: variables set for its program (in order;
// "${NAME}" in a value stands for Velbrask's own NAME), variables removed, and how long
// it may run before it is stopped. Kept with the job in its settings file.
#include "ConsoleRedirect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct EnvironmentVariable {
    std::string Name;
    std::string Value;
    bool operator==(const EnvironmentVariable& other) const {
        return Name == other.Name && Value == other.Value;
    }
};

struct JobEnvironment {
    std::vector<EnvironmentVariable> Set;
    std::vector<std::string> Unset;
    // 0: no limit.
    std::int64_t TimeLimitMilliseconds = 0;
    bool operator==(const JobEnvironment& other) const {
        return Set == other.Set && Unset == other.Unset &&
               TimeLimitMilliseconds == other.TimeLimitMilliseconds;
    }
    bool operator!=(const JobEnvironment& other) const { return !(*this == other); }
};

// Why `name` cannot name a variable, or empty when it can: empty, holding "=", a NUL or a
// blank, or starting with ";" or "[" (the settings file would read such a line as a
// comment or a section).
std::string EnvironmentNameProblem(const std::string& name);

// `text` without the blanks and tabs at its ends.
std::string TrimBlanks(const std::string& text);
// The names of an Unset text: ";" between them, blanks around each ignored, empty ones
// left out.
std::vector<std::string> SplitNameList(const std::string& text);

// One "NAME=value" line: the name is what stands before the first "=", the value all
// after it, as it is. Nothing for a line without "=".
std::optional<EnvironmentVariable> SplitEnvironmentLine(const std::string& line);

// A limit in seconds as a person writes it: decimal digits with at most one point ("10",
// "0.5", "2."), below a billion; surrounding blanks ignored; empty reads as 0. Digits past
// the millisecond are dropped (a limit above 0 stays at least 1 ms). Nothing for anything
// else. Never follows the locale: the settings file reads the same everywhere.
std::optional<std::int64_t> ParseTimeLimit(const std::string& text);
// The shortest text ParseTimeLimit reads back as `milliseconds` ("1.5", "60"); "" for 0.
std::string TimeLimitText(std::int64_t milliseconds);

// `value` with each "${NAME}" replaced by `lookup(NAME)` (nothing found: empty) and each
// "$$" by one "$"; any other "$" stays as it is. No other expansion, no shell.
template <typename Lookup> std::string ExpandVariables(const std::string& value, Lookup lookup) {
    std::string expanded;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '$' || i + 1 == value.size()) {
            expanded += value[i];
        } else if (value[i + 1] == '$') {
            expanded += '$';
            ++i;
        } else if (const std::size_t close = value.find('}', i + 2);
                   value[i + 1] == '{' && close != std::string::npos) {
            expanded += lookup(value.substr(i + 2, close - i - 2));
            i = close;
        } else {
            expanded += value[i];
        }
    }
    return expanded;
}

// The changes the job's environment makes to the caller's: the removed names first, then
// each set variable with its value expanded from this process's environment.
std::vector<EnvironmentChange> EnvironmentChanges(const JobEnvironment& environment);

// Why `value` cannot be a variable's value, or empty when it can: it holds a NUL or a line
// break (the settings file keeps one variable a line).
std::string EnvironmentValueProblem(const std::string& value);
