// The profile layer on Windows: as everywhere, and a file that has no line break yet (a
// new one above all) gets the system's CR LF, where other systems' files get LF.
#include "ProfileFile.h"

#include "FileReplace.h"
#include "ProfileText.h"

namespace {

// Every LF that the edit added becomes CR LF. Only for a text that had no LF before the
// edit: all its LFs are then new, and a file's own line ends are never touched.
std::string WithSystemLineBreaks(const std::string& edited) {
    std::string text;
    text.reserve(edited.size() + 8);
    for (std::size_t i = 0; i < edited.size(); ++i) {
        if (edited[i] == '\n' && (i == 0 || edited[i - 1] != '\r'))
            text += '\r';
        text += edited[i];
    }
    return text;
}

} // namespace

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
    if (file->contents.find('\n') == std::string::npos)
        contents = WithSystemLineBreaks(contents);
    if (file->exists && contents == file->contents)
        return true;
    return ReplaceFileAtomically(*file, contents);
}
