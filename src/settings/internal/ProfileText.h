#pragma once
// The profile file's text as lines: finding keys and editing values in memory, each in
// one pass over the text. A line ends at LF, CR LF or a lone CR; a UTF-8 byte-order mark
// at the start belongs to no line and stays where it is. Blanks are spaces and tabs.
#include <optional>
#include <string>
#include <vector>

// The line break that new lines of a text without one get: LF, CR LF on Windows.
extern const char* const SystemLineBreak;

// One key of one section.
struct ProfileKey {
    std::string Section;
    std::string Key;
};

// One key of one section with the value to store there.
struct ProfileEntry {
    std::string Section;
    std::string Key;
    std::string Value;
};

// The value of `key` in the first section named `section` (both without regard to
// case), trimmed of blanks and not yet cut to any limit; nothing when missing.
std::optional<std::string> FindProfileValue(const std::string& text, const std::string& section,
                                            const std::string& key);

// FindProfileValue for each of `keys`, in the same order, from one pass over the text.
std::vector<std::optional<std::string>> FindProfileValues(const std::string& text,
                                                          const std::vector<ProfileKey>& keys);

// True when a section of this name can be written so that it reads back: not empty, no
// blank at either end, no "]", CR or LF.
bool IsWritableSectionName(const std::string& section);

// True when a key of this name can be written so that it reads back: not empty, no
// blank at either end, no "=", CR or LF, not starting with ";" or "[".
bool IsWritableKeyName(const std::string& key);

// True when a value can be written on one line: no CR or LF.
bool IsWritableValue(const std::string& value);

// `text` with `key` of `section` set to `value`: the key's line gets the new value, a
// missing key is added after the section's last key, a missing section at the end of
// the text, in the text's own line ends (SystemLineBreak when it has none). Every other
// byte stays. Names and value must be writable (see above).
std::string WithProfileValue(const std::string& text, const std::string& section,
                             const std::string& key, const std::string& value);

// `text` with every entry set as WithProfileValue sets one: the same text as setting
// them one after another in the given order, in one pass while no key is named twice.
std::string WithProfileValues(const std::string& text, const std::vector<ProfileEntry>& entries);

// The value of the hexadecimal digit `c` (either case), or -1.
int HexDigitValue(char c);
