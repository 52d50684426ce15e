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

std::string RunUsageText() {
    return "Usage: velbrask-run [--dry-run] [--timeout SECONDS] JOB.ini\n"
           "Runs the job saved in the settings file JOB.ini as the window's Execute does,\n"
           "without the window.\n"
           "\n"
           "  JOB.ini            the settings file, as given (relative to the current\n"
           "                     directory)\n"
           "  --dry-run          print the command line that the job would run, and run\n"
           "                     nothing\n"
           "  --timeout SECONDS  stop the job once it has run this long (decimals allowed;\n"
           "                     0 means no limit), and end with 124\n"
           "  --help             show this text\n"
           "\n"
           "The job's program starts at once and reads velbrask-run's standard input as it\n"
           "arrives, no faster than it takes it; when standard input is a terminal the\n"
           "program's input is empty. The input ends where velbrask-run's input ends: no\n"
           "end byte is added (on Linux programs read the byte 0x1A as data). The program\n"
           "runs in the job's folder, or in velbrask-run's own folder when that is empty.\n"
           "Its standard output and standard error are passed on unchanged as they come.\n"
           "\n"
           "The job runs until its program ends; a process the program leaves behind\n"
           "holding its output is not waited for. SIGINT, SIGTERM and SIGHUP are passed on\n"
           "to the job (the program and every process it started); whatever of it still\n"
           "runs 2 seconds later is killed. velbrask-run ends once the program has ended.\n"
           "\n"
           "Exit status, the first that applies:\n"
           "  128+N  velbrask-run received signal N and stopped the job with it\n"
           "  74     its standard output or standard error could not be written (a full\n"
           "         disk, an I/O error, a reader that has gone); the job is stopped and\n"
           "         the reason is printed on standard error\n"
           "  124    --timeout stopped the job\n"
           "  127    the job's program could not be started\n"
           "  125    velbrask-run could not run the job (bad arguments, a job file that\n"
           "         cannot be read)\n"
           "  else   the program's own exit code, or 128+N when signal N ended it\n";
}
