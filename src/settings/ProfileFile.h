#pragma once
// Reading and writing one value of an INI ("profile") file at a time. Sections and keys
// are found without regard to case; every other line of the file is kept on a write,
// and the file is replaced atomically.
#include <optional>
#include <string>

// At most this many bytes of a value come back, as the profile reader's 2048-byte
// buffer with its terminating zero allows.
constexpr std::size_t ProfileValueLimit = 2047;

// The value, or nothing when the file, section or key is missing or cannot be read.
std::optional<std::string> ReadProfileString(const std::string& section, const std::string& key,
                                             const std::string& path);

// False when the file cannot be written; the file is then as it was.
bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& path);
