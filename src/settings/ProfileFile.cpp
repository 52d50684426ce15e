#include "ProfileFile.h"

#include "FileReplace.h"
#include "ProfileText.h"

std::optional<std::string> ReadProfileString(const std::string& section, const std::string& key,
                                             const std::string& path) {
    std::optional<std::string> contents = ReadRegularFile(path);
    if (!contents)
        return std::nullopt;
    std::optional<std::string> value = FindProfileValue(*contents, section, key);
    if (value && value->size() > ProfileValueLimit)
        value->resize(ProfileValueLimit);
    return value;
}

bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& path) {
    // A line break in a value would end its line and could not be read back; such a value
    // is refused rather than cut, so the caller learns that it was not stored.
    if (!IsWritableSectionName(section) || !IsWritableKeyName(key) || !IsWritableValue(value))
        return false;
    std::optional<FileForRewrite> file = OpenForRewrite(path);
    if (!file)
        return false;
    std::string contents = WithProfileValue(file->contents, section, key, value);
    if (file->exists && contents == file->contents)
        return true;
    return ReplaceFileAtomically(*file, contents);
}
