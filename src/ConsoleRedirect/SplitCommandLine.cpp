/*
 * Splits a command line into arguments: the program name is read first under its own rule, then
 * blanks are skipped and each further argument is read with the backslash and quote rules.
 */
#include "ProgramStart.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The program name: quotes group and are dropped, nothing is escaped.
std::string TakeProgramName(const std::string& line, std::size_t& pos) {
    std::string name;
    bool quoted = false;
    for (; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && IsBlank(c))
            break;
        else
            name += c;
    }
    return name;
}

std::string TakeArgument(const std::string& line, std::size_t& pos) {
    std::string argument;
    bool quoted = false;
    while (pos < line.size()) {
        std::size_t backslashes = 0;
        while (pos < line.size() && line[pos] == '\\') {
            ++backslashes;
            ++pos;
        }
        // Example: three backslashes then a quote give one backslash and a literal quote; two give
        // one backslash, and the quote toggles grouping.
        if (pos < line.size() && line[pos] == '"') {
            argument.append(backslashes / 2, '\\');
            if (backslashes % 2 == 1) {
                argument += '"';
            } else if (quoted && pos + 1 < line.size() && line[pos + 1] == '"') {
                argument += '"'; // "" inside quotes: one quote, still quoted
                ++pos;
            } else {
                quoted = !quoted;
            }
            ++pos;
            continue;
        }
        argument.append(backslashes, '\\');
        // Only a blank outside quotes ends the argument, so an unclosed quote runs to the end of
        // the line.
        if (pos == line.size() || (!quoted && IsBlank(line[pos])))
            break;
        argument += line[pos++];
    }
    return argument;
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::size_t pos = 0;
    std::vector<std::string> arguments{TakeProgramName(commandLine, pos)};
    for (;;) {
        while (pos < commandLine.size() && IsBlank(commandLine[pos]))
            ++pos;
        // Trailing blanks add no empty argument, and an empty line yields only one empty name.
        if (pos == commandLine.size())
            return arguments;
        arguments.push_back(TakeArgument(commandLine, pos));
    }
}
