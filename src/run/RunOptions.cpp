#include "RunOptions.h"

#include <cmath>
#include <cstdlib>

namespace {

// A number of seconds: decimal digits with at most one decimal point among or after them
// ("1", "0.5", "2."). False for anything else: no sign, exponent, hexadecimal or blanks.
bool ParseSeconds(const std::string& text, double& seconds) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
        text.find_first_of("0123456789") == std::string::npos || text.find('.') != text.rfind('.'))
        return false;
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(seconds) && seconds >= 0 &&
           seconds < 1e9;
}

} // namespace

RunOptions ParseRunOptions(const std::vector<std::string>& arguments) {
    RunOptions options;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.Help = true;
        } else if (argument == "--dry-run") {
            options.DryRun = true;
        } else if (argument == "--timeout" || argument.rfind("--timeout=", 0) == 0) {
            std::string value;
            if (argument != "--timeout")
                value = argument.substr(argument.find('=') + 1);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            if (value.empty() && options.Error.empty())
                options.Error = "--timeout needs a number of seconds";
            else if (!ParseSeconds(value, options.TimeoutSeconds) && options.Error.empty())
                options.Error = "--timeout needs a decimal number of seconds, not '" + value + "'";
        } else {
            options.Error = "unknown option " + argument;
        }
    }
    if (options.Help || !options.Error.empty())
        return options;
    if (files.size() != 1) {
        options.Error = files.empty() ? "no job file named" : "more than one job file named";
        return options;
    }
    options.JobPath = files.front();
    return options;
}
