/*
 * Finds the executable file a program name stands for. A name with a slash is checked as it is;
 * otherwise "./name" is tried first, then each PATH folder in order, and the first regular file
 * this process may execute wins. Returns 0 with `path` set, or an errno value.
 */
#include "FindProgram.posix.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int CheckExecutable(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno;
    // A directory, or a file without execute permission, counts as EACCES rather than missing.
    if (!S_ISREG(status.st_mode) || ::access(path.c_str(), X_OK) != 0)
        return EACCES;
    return 0;
}

std::string SearchPath() {
    if (const char* path = std::getenv("PATH"))
        return path;
    return "/bin:/usr/bin";
}

} // namespace

int FindProgram(const std::string& name, std::string& path) {
    if (name.empty())
        return ENOENT;
    if (name.find('/') != std::string::npos) {
        int error = CheckExecutable(name);
        if (error == 0)
            path = name;
        return error;
    }

    std::vector<std::string> candidates{"./" + name};
    const std::string folders = SearchPath();
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) // an empty entry is the current directory, already tried
            candidates.push_back(folder + (folder.back() == '/' ? "" : "/") + name);
        start = end + 1;
    }

    int failure = ENOENT;
    for (const std::string& candidate : candidates) {
        int error = CheckExecutable(candidate);
        if (error == 0) {
            path = candidate;
            return 0;
        }
        // Once any candidate gives EACCES, it is returned instead of ENOENT, even when later
        // folders hold nothing.
        if (error == EACCES)
            failure = EACCES;
    }
    return failure;
}
