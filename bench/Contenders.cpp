#include "Contenders.h"

#include "BenchSupport.h"
#include "ConsoleRedirect.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace {

std::vector<std::string> Rest(const std::vector<std::string>& arguments, std::size_t from) {
    return {arguments.begin() + static_cast<std::ptrdiff_t>(from), arguments.end()};
}

// One run of the program with no arguments first, as the Python contender does, so that
// neither pays for its first start-up alone (code paged in, lazy symbol binding).
void WarmUp(const std::string& program) {
    std::string output, error;
    RunRedirected(CommandLineOf({program}), "", output, error);
}

int MeasureCapture(const std::vector<std::string>& command, const std::string& input) {
    WarmUp(command.front());
    std::string output, error;
    const double start = Now();
    RunRedirected(CommandLineOf(command), input, output, error);
    const double seconds = Now() - start;
    Report("seconds", seconds);
    Report("output", static_cast<double>(output.size()));
    Report("error", static_cast<double>(error.size()));
    ReportPeakMemory();
    return 0;
}

// The input written with plain blocking writes into the child's standard input (a
// pipe of the system's default size, as a shell pipeline has); its
// standard error (where the counting child reports) is read after that.
int MeasureRawInput(const std::vector<std::string>& command, const std::string& input) {
    int in[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return 1;
    std::signal(SIGPIPE, SIG_IGN);
    WaitFor(Spawn({command.front()})); // warm-up, as for the other contenders
    const double start = Now();
    const pid_t pid = Spawn(command, in[0], -1, err[1]);
    ::close(in[0]);
    ::close(err[1]);
    std::size_t offset = 0;
    while (offset < input.size()) {
        ssize_t put = ::write(in[1], input.data() + offset, input.size() - offset);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        offset += static_cast<std::size_t>(put);
    }
    ::close(in[1]);
    std::string reported;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(err[0], buffer, sizeof buffer)) > 0)
        reported.append(buffer, static_cast<std::size_t>(got));
    ::close(err[0]);
    if (pid > 0)
        WaitFor(pid);
    Report("seconds", Now() - start);
    Report("input", std::strtod(reported.c_str(), nullptr));
    ReportPeakMemory();
    return 0;
}

} // namespace

int MeasureMain(const std::vector<std::string>& arguments) {
    if (arguments.size() >= 2 && arguments[0] == "capture")
        return MeasureCapture(Rest(arguments, 1), "");
    if (arguments.size() >= 3 && (arguments[0] == "input" || arguments[0] == "raw-input")) {
        const std::string input(std::stoull(arguments[1]), 'i');
        return arguments[0] == "input" ? MeasureCapture(Rest(arguments, 2), input)
                                       : MeasureRawInput(Rest(arguments, 2), input);
    }
    std::cerr << "velbrask_bench --measure: unknown measurement\n";
    return 2;
}

std::string CommandLineOf(const std::vector<std::string>& command) {
    std::string line = "\"" + command.front() + "\"";
    for (std::size_t i = 1; i < command.size(); ++i)
        line += " " + command[i];
    return line;
}

// Pipes of the system's default size, as a shell pipeline `command | cat > /dev/null` has.
double RawDrainSeconds(const std::vector<std::string>& command) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return 0;
    const double start = Now();
    const pid_t child = Spawn(command, -1, out[1], err[1]);
    const pid_t outCat = Spawn({"cat"}, out[0], -1, STDERR_FILENO);
    const pid_t errCat = Spawn({"cat"}, err[0], -1, STDERR_FILENO);
    for (int fd : {out[0], out[1], err[0], err[1]})
        ::close(fd);
    for (pid_t pid : {child, outCat, errCat}) {
        if (pid > 0)
            WaitFor(pid);
    }
    return Now() - start;
}
