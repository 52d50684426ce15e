#pragma once
// The Windows part of TestSupport.h: included by it, not on its own.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <windows.h>
// The system's header makes WriteProfileString a name of its own (the win.ini writer);
// the tests mean the profile layer's.
#undef WriteProfileString

inline constexpr char kPathSeparator = '\\';

// A new, empty folder under the system's temporary folder.
inline std::string MakeTemporaryFolder() {
    static unsigned counter = 0;
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temp, temp);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = std::string(temp) + "velbrask-" +
                                      std::to_string(GetCurrentProcessId()) + "-" +
                                      std::to_string(++counter);
        if (CreateDirectoryA(candidate.c_str(), nullptr))
            return candidate;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

// Sets `name` to `value`, or removes it for nullptr, for the system and for the C
// runtime's copy.
inline void RestoreEnvironment(const std::string& name, const char* value) {
    _putenv_s(name.c_str(), value ? value : "");
    SetEnvironmentVariableA(name.c_str(), value);
}

inline std::string CurrentFolder() {
    char buffer[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof buffer, buffer);
    return buffer;
}

// The environment variable that GetTempPathA takes the temporary folder from first, and
// setting it (for the system and for the C runtime's copy).
inline constexpr const char* kTemporaryFolderVariable = "TMP";
inline void UseTemporaryFolder(const std::string& folder) {
    _putenv_s(kTemporaryFolderVariable, folder.c_str());
    SetEnvironmentVariableA(kTemporaryFolderVariable, folder.c_str());
}

// A temporary file that the system deletes on close keeps its name while it is open.
inline constexpr bool kOpenTemporaryFilesShowTheirNames = true;

// The handles this process holds: a run must leave them as it found them. Counted by
// asking about every handle value in turn (handle values are multiples of 4), since
// not every system's GetProcessHandleCount counts them.
inline int OpenDescriptorCount() {
    int count = 0;
    DWORD flags = 0;
    for (std::uintptr_t value = 4; value < (1u << 14); value += 4) {
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            ++count;
    }
    return count;
}

// `text` with the line breaks that a new settings file gets on this system: CR LF.
inline std::string WithNewFileLineBreaks(const std::string& text) {
    std::string result;
    for (const char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

// Makes a copy of a helper program at `path`.
inline void CopyProgram(const std::string& from, const std::string& path) {
    CopyFileA(from.c_str(), path.c_str(), FALSE);
}

// The folder of the running test program, with a trailing separator. The build puts the
// helper programs and velbrask-run.exe there too.
inline std::string TestProgramFolder() {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    folder.resize(folder.rfind('\\') + 1);
    return folder;
}

// helper_`name`.exe beside the test program.
inline std::string HelperProgram(const std::string& name) {
    return TestProgramFolder() + "helper_" + name + ".exe";
}
