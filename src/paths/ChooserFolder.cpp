#include "ChooserFolder.h"

#include "PathRules.h"
#include "ProgramFolder.h"

#include <sys/stat.h>

#include <vector>

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The names a field's text may stand for, most likely first: a quoted name up to its
// closing quote; else the whole text without its outer blanks (a typed name with
// blanks), then its part up to the first blank (the input field joins names by blanks).
std::vector<std::string> CandidateNames(const std::string& fieldText) {
    const std::size_t start = fieldText.find_first_not_of(' ');
    if (start == std::string::npos)
        return {};
    if (fieldText[start] == '"') {
        const std::size_t end = fieldText.find('"', start + 1);
        return {fieldText.substr(start + 1,
                                 end == std::string::npos ? std::string::npos : end - start - 1)};
    }
    const std::size_t last = fieldText.find_last_not_of(' ');
    const std::size_t blank = fieldText.find(' ', start);
    std::vector<std::string> names{fieldText.substr(start, last - start + 1)};
    if (blank < last)
        names.push_back(fieldText.substr(start, blank - start));
    return names;
}

// The folder part of a full name, without its final separator unless it is the root.
std::string FolderOf(const std::string& fullName, char separator) {
    const std::size_t at = fullName.rfind(separator);
    if (at == std::string::npos)
        return {};
    return fullName.substr(0, at == 0 ? 1 : at);
}

} // namespace

std::string ChooserStartFolder(const std::string& fieldText, const std::string& folderText) {
    const PathStyle style = HostPathStyle();
    const char separator = PathSeparator(style);
    const std::string here = CurrentDirectory();
    std::string working = ExpandPath(JobFolderPath(folderText), style, here);
    if (working.size() > 1 && working.back() == separator)
        working.pop_back();
    for (const std::string& name : CandidateNames(fieldText)) {
        const std::string folder =
            FolderOf(ExpandPath(name, style, working.empty() ? here : working), separator);
        if (IsFolder(folder))
            return folder;
    }
    return IsFolder(working) ? working : std::string();
}
