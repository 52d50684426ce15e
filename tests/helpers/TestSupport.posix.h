#pragma once
// The POSIX part of TestSupport.h: included by it, not on its own.
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>

inline constexpr char kPathSeparator = '/';

// A new, empty folder under the system's temporary folder, as its full name without
// links.
inline std::string MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velbrask-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return std::filesystem::canonical(pattern).string();
}

// Sets `name` to `value`, or removes it for nullptr.
inline void RestoreEnvironment(const std::string& name, const char* value) {
    if (value)
        ::setenv(name.c_str(), value, 1);
    else
        ::unsetenv(name.c_str());
}

inline std::string CurrentFolder() {
    return std::filesystem::current_path().string();
}

// The environment variable that names the system's temporary folder, and setting it.
inline constexpr const char* kTemporaryFolderVariable = "TMPDIR";
inline void UseTemporaryFolder(const std::string& folder) {
    ::setenv(kTemporaryFolderVariable, folder.c_str(), 1);
}

// An unlinked temporary file has no name while it is open.
inline constexpr bool kOpenTemporaryFilesShowTheirNames = false;

inline int OpenDescriptorCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// `text` with the line breaks that a new settings file gets on this system (LF here).
inline std::string WithNewFileLineBreaks(const std::string& text) {
    return text;
}

// Makes a copy of an executable helper at `path`, keeping it executable.
inline void CopyProgram(const std::string& from, const std::string& path) {
    std::filesystem::copy_file(from, path, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Whether process `pid` still runs. One that has ended but waits to be reaped by a
// parent (an orphan whose reaper is slow) does not run.
inline bool ProcessRuns(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t afterName = text.rfind(')');
    if (afterName == std::string::npos || afterName + 2 >= text.size())
        return false;
    const char state = text[afterName + 2];
    return state != 'Z' && state != 'X';
}

// Waits until process `pid` no longer runs; false if it still runs after 10 s. For a
// process killed by someone else: the signal is sent at once but acted on a little later.
inline bool EndsSoon(pid_t pid) {
    for (int waited = 0; waited < 10000; ++waited) {
        if (!ProcessRuns(pid))
            return true;
        ::usleep(1000);
    }
    return false;
}
