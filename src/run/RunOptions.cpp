/*
 * Walks the arguments once, setting flags and collecting every non-option as a job file. It then
 * checks which combinations may stand together. Value errors from --rerun and --timeout are kept
 * only when no error is set yet, but an unknown option always overwrites the error, so the last
 * unknown one is reported. Help or any error returns before the combination checks. --history
 * allows nothing but --json, --rerun allows no job file, and otherwise exactly one job file is
 * required.
 */
#include "RunOptions.h"

#include "Translate.h"

#include <cmath>
#include <cstdlib>

namespace {

// A number of seconds: decimal digits with at most one decimal point among or after them
// ("1", "0.5", "2."). False for anything else: no sign, exponent, hexadecimal or blanks.
bool ParseSeconds(const std::string& text, double& seconds) {
    // These character tests reject what strtod would otherwise accept, such as "-1", "1e3", "0x10"
    // or " 2". They also reject "." alone, which has no digit, and "1.2.3".
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
        text.find_first_of("0123456789") == std::string::npos || text.find('.') != text.rfind('.'))
        return false;
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    // "0" passes and, in RunOptions, means no limit; 1e9 seconds or more is refused.
    return end == text.c_str() + text.size() && std::isfinite(seconds) && seconds >= 0 &&
           seconds < 1e9;
}

// A run's number: decimal digits, not 0.
bool ParseRunNumber(const std::string& text, unsigned long long& number) {
    // At most 18 digits keeps the value below 10^18, within unsigned long long, so strtoull cannot
    // overflow. "0" or "000" fails the nonzero test.
    if (text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    number = std::strtoull(text.c_str(), nullptr, 10);
    return number > 0;
}

// The value of an option given as "--name VALUE" or "--name=VALUE".
std::string OptionValue(const std::string& name, const std::vector<std::string>& arguments,
                        std::size_t& i) {
    const std::string& argument = arguments[i];
    // IsOption has matched either the bare name or "name=", so a different argument is the = form,
    // and its value starts one character past the name: "--timeout=5" gives "5".
    if (argument != name)
        return argument.substr(name.size() + 1);
    // The bare form consumes the next argument by advancing the caller's i. At the end of the list
    // the value is empty, which --rerun rejects as a run number and --timeout reports as missing.
    return i + 1 < arguments.size() ? arguments[++i] : std::string();
}

bool IsOption(const std::string& argument, const std::string& name) {
    // rfind at position 0 is a prefix test; "--timeoutx" matches neither form and becomes an
    // unknown option.
    return argument == name || argument.rfind(name + "=", 0) == 0;
}

} // namespace

RunOptions ParseRunOptions(const std::vector<std::string>& arguments) {
    RunOptions options;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument, "-" alone and everything after "--" are job files.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.Help = true;
        } else if (argument == "--dry-run") {
            options.DryRun = true;
        } else if (argument == "--record") {
            options.Record = true;
        } else if (argument == "--history") {
            options.History = true;
        } else if (argument == "--json") {
            options.Json = true;
        } else if (IsOption(argument, "--rerun")) {
            const std::string value = OptionValue("--rerun", arguments, i);
            if (!ParseRunNumber(value, options.Rerun) && options.Error.empty())
                options.Error = Substitute(
                    VT_("--rerun には --history の実行番号を指定してください（'%1' ではなく）"),
                    {value});
        } else if (IsOption(argument, "--timeout")) {
            const std::string value = OptionValue("--timeout", arguments, i);
            options.TimeoutGiven = true;
            if (value.empty() && options.Error.empty())
                options.Error = VT_("--timeout には秒数を指定してください");
            else if (!ParseSeconds(value, options.TimeoutSeconds) && options.Error.empty())
                options.Error = Substitute(
                    VT_("--timeout には10進数の秒数を指定してください（'%1' ではなく）"), {value});
        } else {
            options.Error = Substitute(VT_("不明なオプション %1"), {argument});
        }
    }
    if (options.Help || !options.Error.empty())
        return options;
    if (options.Json && !options.History) {
        options.Error = VT_("--json は --history と共に指定します");
        return options;
    }
    if (options.History) {
        // TimeoutSeconds > 0 is the test here, so "--history --timeout 0" is accepted.
        if (!files.empty() || options.Rerun != 0 || options.Record || options.DryRun ||
            options.TimeoutSeconds > 0)
            options.Error = VT_("--history にはジョブも --json 以外のオプションも指定できません");
        return options;
    }
    if (options.Rerun != 0) {
        if (!files.empty())
            options.Error = VT_("--rerun はジョブを履歴から取ります: ジョブファイルは指定しません");
        return options;
    }
    // For example, "a.ini b.ini" gives the several-files error.
    if (files.size() != 1) {
        options.Error = files.empty() ? VT_("ジョブファイルが指定されていません")
                                      : VT_("ジョブファイルが複数指定されています");
        return options;
    }
    options.JobPath = files.front();
    return options;
}
