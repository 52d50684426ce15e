#pragma once
// The profile file's text as lines: finding a key and editing one value in memory.
// Lines end in LF; a CR before the LF (or before the end of the text) belongs to the
// line end. Blanks are spaces and tabs.
#include <optional>
#include <string>

// The value of `key` in the first section named `section` (both without regard to
// case), trimmed of blanks and not yet cut to any limit; nothing when missing.
std::optional<std::string> FindProfileValue(const std::string& text, const std::string& section,
                                            const std::string& key);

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
// the text. Every other byte stays. Names and value must be writable (see above).
std::string WithProfileValue(const std::string& text, const std::string& section,
                             const std::string& key, const std::string& value);
