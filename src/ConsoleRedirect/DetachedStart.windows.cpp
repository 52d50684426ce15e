// Starting a program without waiting for it, on Windows: the parameter-file editor. The
// command line goes to the system as it stands (no split arguments here).
#include "ProgramStart.h"

#include <windows.h>

#include <string>
#include <vector>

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
