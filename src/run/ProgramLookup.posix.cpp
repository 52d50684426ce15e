#include "ProgramLookup.h"

#include "FindProgram.posix.h"
#include "ProgramStart.h"

#include <cstring>
#include <filesystem>

std::string ProgramFileText(const std::string& commandLine) {
    const std::string name = SplitCommandLine(commandLine).front();
    std::string path;
    if (const int error = FindProgram(name, path))
        return "no program file for '" + name + "': " + std::strerror(error);
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(path, failed);
    return "runs " + (failed ? path : full.lexically_normal().string());
}
