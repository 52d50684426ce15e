// The command-line splitter against its inverse: every list of arguments, quoted by the
// rule a program's arguments are written with, splits back into the same list. The input
// is taken two ways: as a command line (split it, quote what came out, split again), and
// as a list of arguments separated by zero bytes (quote it, split it).
#include "ProgramStart.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// The program name: its quotes group and are dropped and nothing is escaped, so any
// name without a double quote survives between two quotes.
std::string QuoteProgramName(const std::string& name) {
    return '"' + name + '"';
}

// Another argument: as it stands when nothing in it needs quoting; otherwise between
// quotes, with each quote escaped and the backslashes before a quote (or before the
// closing quote) doubled.
std::string QuoteArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            quoted.append(backslashes * 2 + 1, '\\');
        else
            quoted.append(backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + '"';
}

std::string Quote(const std::vector<std::string>& arguments) {
    std::string line = QuoteProgramName(arguments.front());
    for (std::size_t i = 1; i < arguments.size(); ++i)
        line += ' ' + QuoteArgument(arguments[i]);
    return line;
}

std::vector<std::string> ArgumentsSeparatedByZeros(const std::string& text) {
    std::vector<std::string> arguments(1);
    for (char c : text) {
        if (c == '\0')
            arguments.emplace_back();
        else
            arguments.back() += c;
    }
    // A program name cannot hold a double quote: the splitter always drops them there.
    std::string& name = arguments.front();
    for (std::size_t at; (at = name.find('"')) != std::string::npos;)
        name.erase(at, 1);
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> split = SplitCommandLine(text);
    Check(!split.empty());
    Check(split.front().find('"') == std::string::npos);
    Check(SplitCommandLine(Quote(split)) == split);

    const std::vector<std::string> listed = ArgumentsSeparatedByZeros(text);
    Check(SplitCommandLine(Quote(listed)) == listed);
    return 0;
}
