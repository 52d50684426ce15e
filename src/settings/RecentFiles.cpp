/*
 * Keeps the recent-files list as the keys File1 to File10 of one section, read through the profile
 * layer and stored with one call that sets all ten keys. Each change reads the file again, edits
 * that list in memory and stores the whole list. An empty path reads as no list and fails to
 * store.
 */
#include "RecentFiles.h"

#include "ProfileFile.h"
#include "UserStateFolder.h"

#include <algorithm>

namespace {

const char* const kSection = "Recent";

// Turns a zero-based index into a key name: 0 gives "File1" and 9 gives "File10".
std::string KeyOf(std::size_t index) {
    return "File" + std::to_string(index + 1);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Every key is written, the unused ones empty, so that a shorter list leaves no old name.
bool StoreRecentFiles(const std::string& path, const std::vector<std::string>& list) {
    if (path.empty())
        return false;
    std::vector<ProfileEntry> entries;
    for (std::size_t index = 0; index < kRecentFilesKept; ++index)
        entries.push_back({kSection, KeyOf(index), index < list.size() ? list[index] : ""});
    return WriteProfileStrings(entries, path);
}

} // namespace

std::string RecentFilesPath() {
    return UserStateFile("recent.ini");
}

bool IsKeepableRecentName(const std::string& name) {
    return !name.empty() && name.size() <= ProfileValueLimit && !IsBlank(name.front()) &&
           !IsBlank(name.back()) && name.find_first_of("\r\n") == std::string::npos;
}

std::vector<std::string> ReadRecentFiles(const std::string& path) {
    std::vector<std::string> list;
    if (path.empty())
        return list;
    std::vector<ProfileKey> keys;
    for (std::size_t index = 0; index < kRecentFilesKept; ++index)
        keys.push_back({kSection, KeyOf(index)});
    // Values come back in key order, File1 first, so the list stays newest first. File1=a, an
    // empty File2 and File3=a give just "a".
    for (const std::optional<std::string>& value : ReadProfileStrings(keys, path)) {
        if (value && !value->empty() && std::find(list.begin(), list.end(), *value) == list.end())
            list.push_back(*value);
    }
    return list;
}

bool AddRecentFile(const std::string& path, const std::string& name,
                   std::vector<std::string>& list) {
    list = ReadRecentFiles(path);
    // A name that cannot be kept writes nothing and still reports success, and `list` holds what
    // the file had.
    if (!IsKeepableRecentName(name))
        return true;
    list.erase(std::remove(list.begin(), list.end(), name), list.end());
    list.insert(list.begin(), name);
    // Moving a name that is already listed to the front keeps the size. Only a new name on a full
    // list makes eleven, and then the oldest is cut.
    if (list.size() > kRecentFilesKept)
        list.resize(kRecentFilesKept);
    return StoreRecentFiles(path, list);
}

bool RemoveRecentFile(const std::string& path, const std::string& name,
                      std::vector<std::string>& list) {
    list = ReadRecentFiles(path);
    const auto end = std::remove(list.begin(), list.end(), name);
    // Nothing was removed, so there is nothing to store and the file is not rewritten.
    if (end == list.end())
        return true;
    list.erase(end, list.end());
    return StoreRecentFiles(path, list);
}
