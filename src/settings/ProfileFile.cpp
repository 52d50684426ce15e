#include "ProfileFile.h"

#include "FileReplace.h"

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 character starting at `at`, or 0 when no well-formed one does.
std::size_t CharacterLength(const std::string& text, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80   ? 1
                         : lead < 0xC2 ? 0
                         : lead < 0xE0 ? 2
                         : lead < 0xF0 ? 3
                         : lead < 0xF5 ? 4
                                       : 0;
    if (length <= 1 || at + length > text.size())
        return length == 1 ? 1 : 0;
    const unsigned char second = static_cast<unsigned char>(text[at + 1]);
    // Over-long forms, UTF-16 surrogates and code points beyond U+10FFFF are not UTF-8.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[at + i])))
            return 0;
    return length;
}

} // namespace

std::string WithinReadLimit(std::string value) {
    if (value.size() <= ProfileValueLimit)
        return value;
    std::size_t cut = ProfileValueLimit;
    // A character that starts at most three bytes before the cut may reach across it.
    for (std::size_t back = 1; back <= 3 && back <= cut; ++back) {
        const std::size_t start = cut - back;
        const std::size_t length = CharacterLength(value, start);
        if (length > back) {
            cut = start;
            break;
        }
        if (!IsContinuation(static_cast<unsigned char>(value[start])))
            break;
    }
    value.resize(cut);
    return value;
}

std::optional<std::string> ReadProfileString(const std::string& section, const std::string& key,
                                             const std::string& path) {
    return ReadProfileStrings({{section, key}}, path).front();
}

std::vector<std::optional<std::string>> ReadProfileStrings(const std::vector<ProfileKey>& keys,
                                                           const std::string& path) {
    std::optional<std::string> contents = ReadRegularFile(path);
    if (!contents)
        return std::vector<std::optional<std::string>>(keys.size());
    std::vector<std::optional<std::string>> values = FindProfileValues(*contents, keys);
    for (std::optional<std::string>& value : values)
        if (value)
            value = WithinReadLimit(std::move(*value));
    return values;
}

bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& path) {
    return WriteProfileStrings({{section, key, value}}, path);
}

bool WriteProfileStrings(const std::vector<ProfileEntry>& entries, const std::string& path) {
    return WriteProfileStrings(entries, path, {});
}

bool WriteProfileStrings(const std::vector<ProfileEntry>& entries, const std::string& path,
                         const std::function<std::string(const std::string&)>& alsoChange) {
    // A line break in a value would end its line and could not be read back; such a value
    // is refused rather than cut, so the caller learns that it was not stored.
    for (const ProfileEntry& entry : entries) {
        if (!IsWritableSectionName(entry.Section) || !IsWritableKeyName(entry.Key) ||
            !IsWritableValue(entry.Value))
            return false;
    }
    std::optional<FileForRewrite> file = OpenForRewrite(path);
    if (!file)
        return false;
    std::string contents = WithProfileValues(file->contents, entries);
    if (alsoChange)
        contents = alsoChange(contents);
    if (file->exists && contents == file->contents)
        return true;
    return ReplaceFile(*file, contents);
}
