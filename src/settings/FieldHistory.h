#pragma once
// What the job's fields held at each Execute, remembered per user between starts: the last
// 20 different values of each text field (Edit1 to Edit6) and the last 10 standard-input
// texts (Memo1), newest first. Kept in the user's state folder (UserStateFolder.h):
//   fields.ini        [Edit1] 1=... 20=...   one section per field, values escaped so that
//                     [Memo1] 1=input-<hash>.txt   blanks at the ends and any byte survive
//   inputs/           the input texts, one file each, named by a hash of their bytes
// Input texts may hold passwords and the like: the files are made readable by the user
// alone (0600 in a 0700 folder on Linux; the user's own profile on Windows).
// Every write reads the file again first and puts this window's values in front of what
// is there, so two windows recording at once keep each other's entries.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr std::size_t kFieldHistoryLength = 20;
constexpr std::size_t kInputHistoryLength = 10;
// A larger input text (a pasted file) is not remembered: ten of them would fill the disk.
constexpr std::size_t kInputHistoryMaxBytes = std::size_t(1) << 20;

// One Execute's values: each text field's by its name ("Edit1"), and the input text.
struct FieldValues {
    std::vector<std::pair<std::string, std::string>> Fields;
    std::string Input;
};

// A remembered input text without its bytes: its file and what a menu shows of it.
struct InputHistoryEntry {
    std::string File; // full path
    std::uint64_t Size = 0;
    std::string FirstLine; // up to its first line break, whole
};

class FieldHistory {
  public:
    // `folder`: the user's state folder; empty keeps nothing (reads give nothing).
    explicit FieldHistory(std::string folder);

    // The field's remembered values as the file holds them now, newest first.
    std::vector<std::string> Values(const std::string& field) const;
    // The remembered input texts as the file holds them now, newest first; a text whose
    // file is gone is left out.
    std::vector<InputHistoryEntry> Inputs() const;
    // The bytes of one remembered input text; nothing when its file is gone.
    static std::optional<std::string> InputText(const InputHistoryEntry& entry);

    // Each non-empty value moves to (or enters at) the front of its list, the oldest
    // beyond the limit drop off. False when something could not be written; what could
    // be is kept.
    bool Record(const FieldValues& values);

    const std::string& FilePath() const { return path_; }

  private:
    std::string folder_;
    std::string path_;
};

// `list` with `value` first and no other copy of it, at most `limit` long.
std::vector<std::string> WithValueFirst(std::vector<std::string> list, const std::string& value,
                                        std::size_t limit);

// A value written on one line of an INI file and read back unchanged: "\" becomes "\\",
// control bytes and blanks or quotes at either end become "\xHH". Every other byte stays.
std::string EscapeHistoryValue(const std::string& value);
// The value EscapeHistoryValue wrote; an unknown or cut escape stands for itself.
std::string UnescapeHistoryValue(const std::string& escaped);
