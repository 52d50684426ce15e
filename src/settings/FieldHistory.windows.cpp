// The field histories' files on Windows: they lie in the user's own profile, which only the
// user may read, and take its permissions.
#include <string>
#include <windows.h>

std::string JoinStatePath(const std::string& folder, const std::string& name) {
    return folder + "\\" + name;
}

bool MakePrivateFolder(const std::string& path) {
    if (CreateDirectoryA(path.c_str(), nullptr))
        return true;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool MakePrivateFile(const std::string&) {
    return true;
}

bool RemoveStateFile(const std::string& path) {
    return DeleteFileA(path.c_str()) != 0;
}
