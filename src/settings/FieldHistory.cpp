/*
 * Keeps a per-user history of field values and input texts under a state folder. fields.ini holds,
 * for each field, numbered keys 1 to the limit with escaped values, most recent first. Section
 * Memo1 lists input file names. Each input text lives in the inputs folder under a name made from
 * its hash, so the same text shares one file. Record reads each list right before writing it, puts
 * the new value first and writes every key. It then deletes input files that fell off the list. An
 * empty folder turns the store off.
 */
#include "FieldHistory.h"

#include "FileReplace.h"
#include "ProfileFile.h"
#include "ProfileText.h"
#include "ReplacingFile.h"

#include <algorithm>
#include <cstdio>

// The platform's (FieldHistory.posix.cpp / .windows.cpp).
std::string JoinStatePath(const std::string& folder, const std::string& name);
bool MakePrivateFolder(const std::string& path);
bool MakePrivateFile(const std::string& path);
bool RemoveStateFile(const std::string& path);

namespace {

const char* const kInputSection = "Memo1";
const char* const kInputFolder = "inputs";
const char* const kInputPrefix = "input-";
const char* const kInputSuffix = ".txt";

// FNV-1a, 64 bits: names an input text's file, so that the same text is one file.
std::string TextHash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char byte : text) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

// Only names this store makes are followed: an edited file cannot point elsewhere.
bool IsInputFileName(const std::string& name) {
    const std::string prefix = kInputPrefix, suffix = kInputSuffix;
    if (name.size() != prefix.size() + 16 + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                       name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Missing and empty keys are passed over, so gaps close up. A repeated value keeps only its first,
// most recent, place.
std::vector<std::string> ReadList(const std::string& section, std::size_t limit,
                                  const std::string& path) {
    std::vector<ProfileKey> keys;
    for (std::size_t i = 1; i <= limit; ++i)
        keys.push_back({section, std::to_string(i)});
    std::vector<std::string> list;
    for (const std::optional<std::string>& value : ReadProfileStrings(keys, path)) {
        if (!value || value->empty())
            continue;
        const std::string text = UnescapeHistoryValue(*value);
        if (std::find(list.begin(), list.end(), text) == list.end())
            list.push_back(text);
    }
    return list;
}

// Writes every key up to `limit`, with empty values past the list's end, so older entries left
// there are cleared.
void AddList(std::vector<ProfileEntry>& entries, const std::string& section,
             const std::vector<std::string>& list, std::size_t limit) {
    for (std::size_t i = 0; i < limit; ++i)
        entries.push_back({section, std::to_string(i + 1),
                           i < list.size() ? EscapeHistoryValue(list[i]) : std::string()});
}

// Writes `text` to `path` unless a whole copy is there already (the name is its hash): the
// file made private first, its bytes then put in place in one step.
bool StoreInputText(const std::string& path, const std::string& text) {
    if (const std::optional<std::uint64_t> size = RegularFileSize(path);
        size && *size == text.size())
        return true;
    if (!MakePrivateFile(path))
        return false;
    ReplacingFile file;
    return file.Open(path) && file.Write(text.data(), text.size()) && file.Commit();
}

} // namespace

// For {b,a,c} with limit 3, "a" gives {a,b,c} and "d" gives {d,b,a}. Every old copy of the value
// is removed first.
std::vector<std::string> WithValueFirst(std::vector<std::string> list, const std::string& value,
                                        std::size_t limit) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
    list.insert(list.begin(), value);
    if (list.size() > limit)
        list.resize(limit);
    return list;
}

// A backslash is doubled. Control bytes and DEL become "\x" and two uppercase hex digits. So does
// a blank or quote at the first or last place, so " a" becomes "\x20a"; a one-byte value counts as
// both ends. Bytes from 0x80 up pass through unchanged.
std::string EscapeHistoryValue(const std::string& value) {
    std::string escaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        const bool atEnd = i == 0 || i + 1 == value.size();
        const bool blankOrQuote = byte == ' ' || byte == '"' || byte == '\'';
        if (byte == '\\') {
            escaped += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F || (atEnd && blankOrQuote)) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            escaped += hex;
        } else {
            escaped += value[i];
        }
    }
    return escaped;
}

// A doubled backslash is read before any "\x", so an escaped "\\x20" comes back as the literal
// text "\x20". A backslash not followed by a known form is kept as it stands.
std::string UnescapeHistoryValue(const std::string& escaped) {
    std::string value;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\\' && i + 1 < escaped.size() && escaped[i + 1] == '\\') {
            value += '\\';
            ++i;
        } else if (escaped[i] == '\\' && i + 3 < escaped.size() && escaped[i + 1] == 'x' &&
                   HexDigitValue(escaped[i + 2]) >= 0 && HexDigitValue(escaped[i + 3]) >= 0) {
            value += static_cast<char>(HexDigitValue(escaped[i + 2]) * 16 +
                                       HexDigitValue(escaped[i + 3]));
            i += 3;
        } else {
            value += escaped[i];
        }
    }
    return value;
}

// With an empty folder the path stays empty. Every read then returns nothing and Record returns
// false.
FieldHistory::FieldHistory(std::string folder) : folder_(std::move(folder)) {
    if (!folder_.empty())
        path_ = JoinStatePath(folder_, "fields.ini");
}

std::vector<std::string> FieldHistory::Values(const std::string& field) const {
    if (path_.empty())
        return {};
    return ReadList(field, kFieldHistoryLength, path_);
}

// Names that are not this store's own are ignored. So are files that cannot be read. FirstLine
// stops at the first CR or LF.
std::vector<InputHistoryEntry> FieldHistory::Inputs() const {
    std::vector<InputHistoryEntry> entries;
    if (path_.empty())
        return entries;
    const std::string inputs = JoinStatePath(folder_, kInputFolder);
    for (const std::string& name : ReadList(kInputSection, kInputHistoryLength, path_)) {
        if (!IsInputFileName(name))
            continue;
        InputHistoryEntry entry;
        entry.File = JoinStatePath(inputs, name);
        const std::optional<std::string> text = ReadRegularFile(entry.File);
        if (!text)
            continue;
        entry.Size = text->size();
        entry.FirstLine = text->substr(0, text->find_first_of("\r\n"));
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::string> FieldHistory::InputText(const InputHistoryEntry& entry) {
    return ReadRegularFile(entry.File);
}

// Returns false when the store is off or the folder or fields file cannot be made or written. If
// only the input text could not be stored, the fields are still recorded and the result is false.
// An empty input, or one over kInputHistoryMaxBytes, is simply not recorded.
bool FieldHistory::Record(const FieldValues& values) {
    if (path_.empty() || !MakePrivateFolder(folder_))
        return false;
    bool stored = true;
    std::string inputName;
    if (!values.Input.empty() && values.Input.size() <= kInputHistoryMaxBytes) {
        const std::string inputs = JoinStatePath(folder_, kInputFolder);
        inputName = kInputPrefix + TextHash(values.Input) + kInputSuffix;
        if (!MakePrivateFolder(inputs) ||
            !StoreInputText(JoinStatePath(inputs, inputName), values.Input)) {
            stored = false;
            inputName.clear();
        }
    }
    // Read again right before the write: another window may have recorded since.
    std::vector<ProfileEntry> entries;
    for (const auto& [field, value] : values.Fields) {
        // An empty value or one too long once escaped is left out, and its field's list stays as
        // it was.
        if (value.empty() || EscapeHistoryValue(value).size() > ProfileValueLimit)
            continue;
        AddList(
            entries, field,
            WithValueFirst(ReadList(field, kFieldHistoryLength, path_), value, kFieldHistoryLength),
            kFieldHistoryLength);
    }
    std::vector<std::string> dropped;
    if (!inputName.empty()) {
        const std::vector<std::string> before = ReadList(kInputSection, kInputHistoryLength, path_);
        const std::vector<std::string> after =
            WithValueFirst(before, inputName, kInputHistoryLength);
        // Names pushed off the end of the list. Only well-formed names are collected, so removal
        // cannot reach other files.
        for (const std::string& name : before)
            if (std::find(after.begin(), after.end(), name) == after.end() && IsInputFileName(name))
                dropped.push_back(name);
        AddList(entries, kInputSection, after, kInputHistoryLength);
    }
    // Nothing to write: the result depends only on whether the input text was stored.
    if (entries.empty())
        return stored;
    if (!MakePrivateFile(path_) || !WriteProfileStrings(entries, path_))
        return false;
    // A text no longer listed is removed for good: it may hold a secret.
    for (const std::string& name : dropped)
        RemoveStateFile(JoinStatePath(JoinStatePath(folder_, kInputFolder), name));
    return stored;
}
