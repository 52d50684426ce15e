#include "UserStateFolder.h"

#include <windows.h>

#include <string>

namespace {

// Makes `path` and the folders above it that are missing. The user's local application
// data lies in the user's own profile, readable by the user alone already.
bool MakeFolders(const std::string& path) {
    for (std::size_t at = 3; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '\\' && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        if (!::CreateDirectoryA(part.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Where the folder is, made or not; empty when LOCALAPPDATA names none.
std::string StateFolderPath(std::string* problem) {
    char value[MAX_PATH * 2];
    const DWORD length = ::GetEnvironmentVariableA("LOCALAPPDATA", value, sizeof value);
    if (length == 0 || length >= sizeof value) {
        if (problem != nullptr)
            *problem = "LOCALAPPDATA is not set";
        return {};
    }
    std::string folder(value, length);
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder + "\\Velbrask";
}

} // namespace

std::string UserStateFolder(std::string* problem) {
    const std::string folder = StateFolderPath(problem);
    if (folder.empty())
        return folder;
    if (!MakeFolders(folder)) {
        if (problem != nullptr)
            *problem = folder + " cannot be made (error " + std::to_string(::GetLastError()) + ")";
        return {};
    }
    return folder;
}

std::string UserStateFile(const std::string& name, std::string* problem) {
    // Made where it can be; where not, writing the file fails and names it.
    UserStateFolder(problem);
    const std::string folder = StateFolderPath(nullptr);
    return folder.empty() ? folder : folder + "\\" + name;
}
