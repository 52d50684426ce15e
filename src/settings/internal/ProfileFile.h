#pragma once
// Reading and writing values of an INI ("profile") file. Sections and keys are found
// without regard to case; every other line of the file is kept on a write, and the file
// is replaced at once (see FileReplace.h).
#include "ProfileText.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// At most this many bytes of a value come back, as the profile reader's 2048-byte
// buffer with its terminating zero allows.
constexpr std::size_t ProfileValueLimit = 2047;

// `value` cut to ProfileValueLimit bytes. The cut never splits a UTF-8 character: one
// that would not fit whole is left out. Bytes that form no UTF-8 character count alone.
std::string WithinReadLimit(std::string value);

// The value, cut to the read limit, or nothing when the file, section or key is missing
// or cannot be read.
std::optional<std::string> ReadProfileString(const std::string& section, const std::string& key,
                                             const std::string& path);

// ReadProfileString for each of `keys`, in the same order, from one read of the file.
std::vector<std::optional<std::string>> ReadProfileStrings(const std::vector<ProfileKey>& keys,
                                                           const std::string& path);

// False when the file cannot be written; the file is then as it was.
bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& path);

// Stores every entry with one replacement of the file. False, with the file as it was,
// when it cannot be written or any name or value cannot be stored on one line.
bool WriteProfileStrings(const std::vector<ProfileEntry>& entries, const std::string& path);
// The same, the text then changed further by `alsoChange` within the same replacement.
bool WriteProfileStrings(const std::vector<ProfileEntry>& entries, const std::string& path,
                         const std::function<std::string(const std::string&)>& alsoChange);
