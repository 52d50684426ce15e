// Starting a program without waiting for it, on Windows: the parameter-file editor.
#include "ProcessStart.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// One argument as a C program's start-up splits it back: quoted when it has a blank, a
// tab or a quote or is empty; backslashes doubled only before a quote.
std::string QuotedArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

} // namespace

int StartDetached(const std::string& commandLine) {
    // The editor's window is asked to open at the top left, 640 x 480.
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESIZE | STARTF_USEPOSITION;
    startup.wShowWindow = SW_SHOWNORMAL;
    startup.dwX = 0;
    startup.dwY = 0;
    startup.dwXSize = 640;
    startup.dwYSize = 480;
    PROCESS_INFORMATION started{};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE,
                        nullptr, nullptr, &startup, &started))
        return static_cast<int>(GetLastError());
    // Neither waited for nor watched.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
}

int StartDetachedArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return ERROR_FILE_NOT_FOUND;
    std::string line = QuotedArgument(arguments.front());
    for (std::size_t i = 1; i < arguments.size(); ++i)
        line += " " + QuotedArgument(arguments[i]);
    return StartDetached(line);
}
