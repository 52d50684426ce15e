/*
 * Checks and converts the job's environment settings. Names and values are validated as lines of
 * the settings file, "NAME=value" lines and ";" lists are split, and the time limit is turned
 * between text and milliseconds. EnvironmentChanges turns a JobEnvironment into ordered changes,
 * with "${NAME}" taken from this process's own environment.
 */
#include "JobEnvironment.h"

#include <algorithm>
#include <cstdlib>

std::string EnvironmentNameProblem(const std::string& name) {
    if (name.empty())
        return "名前がありません";
    if (name.find('=') != std::string::npos)
        return "名前に「=」は使えません";
    if (name.find('\0') != std::string::npos)
        return "名前に NUL は使えません";
    if (name.find_first_of(" \t") != std::string::npos)
        return "名前に空白は使えません";
    // Reading `front()` is fine here because the empty name was rejected first.
    if (name.front() == ';' || name.front() == '[')
        return "名前を「;」や「[」で始めることはできません";
    return {};
}

std::optional<EnvironmentVariable> SplitEnvironmentLine(const std::string& line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    // For example, "A==b" gives the name "A" and the value "=b", and "=x" gives an empty name.
    return EnvironmentVariable{line.substr(0, equals), line.substr(equals + 1)};
}

std::optional<std::int64_t> ParseTimeLimit(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    // An empty or all-blank text reads as 0, which means no limit.
    if (begin == std::string::npos)
        return 0;
    const std::string number = text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
    // The text must hold only digits and points, at least one digit, and at most one point, so "."
    // and "1.2.3" fail.
    if (number.find_first_not_of("0123456789.") != std::string::npos ||
        number.find_first_of("0123456789") == std::string::npos ||
        number.find('.') != number.rfind('.'))
        return std::nullopt;
    // Without a point, find gives npos and `point` becomes the size, so the fraction loop does not
    // run.
    const std::size_t point = std::min(number.find('.'), number.size());
    const std::string whole = number.substr(0, point);
    const std::size_t firstDigit = whole.find_first_not_of('0');
    // Leading zeros are not counted, so at most 999999999 seconds remain, and times 1000 that
    // still fits in 64 bits.
    if (firstDigit != std::string::npos && whole.size() - firstDigit > 9)
        return std::nullopt; // a billion seconds or more
    std::int64_t milliseconds = 0;
    for (char digit : whole)
        milliseconds = milliseconds * 10 + (digit - '0');
    milliseconds *= 1000;
    bool anyFraction = false;
    // The scale goes 100, 10, 1 and then 0, so digits past the third add nothing.
    std::int64_t scale = 100;
    for (std::size_t i = point + 1; i < number.size(); ++i) {
        anyFraction = anyFraction || number[i] != '0';
        milliseconds += (number[i] - '0') * scale;
        scale /= 10;
    }
    // "0.0004" rounds to 0 ms but becomes 1, while "0.000" stays 0.
    if (milliseconds == 0 && anyFraction)
        milliseconds = 1;
    return milliseconds;
}

std::string TimeLimitText(std::int64_t milliseconds) {
    if (milliseconds <= 0)
        return {};
    std::string text = std::to_string(milliseconds / 1000);
    // For example, 1500 gives "1.5" and 1050 gives "1.05", because the fraction is padded to three
    // digits before its trailing zeros go.
    if (const std::int64_t fraction = milliseconds % 1000) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 3 - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text;
}

std::vector<EnvironmentChange> EnvironmentChanges(const JobEnvironment& environment) {
    std::vector<EnvironmentChange> changes;
    // Removals come first, so a name that is both removed and set ends up set.
    for (const std::string& name : environment.Unset)
        changes.push_back({name, "", true});
    const auto own = [](const std::string& name) {
        // An unset or empty name expands to empty.
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        return std::string(value ? value : "");
    };
    for (const EnvironmentVariable& variable : environment.Set)
        changes.push_back({variable.Name, ExpandVariables(variable.Value, own), false});
    return changes;
}

std::string EnvironmentValueProblem(const std::string& value) {
    if (value.find('\0') != std::string::npos)
        return "値に NUL は使えません";
    if (value.find_first_of("\r\n") != std::string::npos)
        return "値に改行は使えません";
    return {};
}

std::string TrimBlanks(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
}

std::vector<std::string> SplitNameList(const std::string& text) {
    std::vector<std::string> names;
    std::size_t at = 0;
    // Using `<=` runs one more pass after the last ";", so "a;;b " yields "a" and "b". When no ";"
    // is left, `end` becomes the size and `at` moves past it, which ends the loop.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(';', at), text.size());
        std::string name = TrimBlanks(text.substr(at, end - at));
        at = end + 1;
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}
