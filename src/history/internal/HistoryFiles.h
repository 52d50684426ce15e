#pragma once
// The few file operations the history needs, each system's own way: private folders and
// files (the user's alone), a folder made only by the one who asked, listing and removal.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern const char HistoryPathSeparator;

enum class NewFolder { Made, Exists, Failed };

// Makes `path` as a new folder readable by the user alone. Exists when it was there
// already, so that two recorders never share a folder.
NewFolder MakePrivateFolder(const std::string& path, std::string& problem);

struct FolderItem {
    std::string Name;
    bool IsFolder = false;
};

// The names in `folder` (without "." and ".."); empty when it cannot be read.
std::vector<FolderItem> FolderItems(const std::string& folder);

// Removes `path` and, for a folder, all it holds; quietly leaves what cannot be removed.
void RemoveTree(const std::string& path);

// Renames without replacing anything; false when `to` exists or the rename fails.
bool RenameAside(const std::string& from, const std::string& to);

// Renames `from` over `to` in one step: a reader finds the old file or the new one.
bool RenameReplacing(const std::string& from, const std::string& to);

// The time now as local time in ISO 8601 with its offset from UTC, and in milliseconds
// since 1970-01-01 UTC.
void LocalTimeNow(std::string& iso, std::int64_t& milliseconds);

// A file written by one recorder: made new, readable by the user alone.
class PrivateFile {
  public:
    PrivateFile() = default;
    ~PrivateFile();
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    // False when the file exists already or cannot be made.
    bool Create(const std::string& path);
    bool IsOpen() const;
    bool Append(const char* data, std::size_t size);
    bool WriteAt(std::uint64_t offset, const char* data, std::size_t size);
    bool ReadAt(std::uint64_t offset, char* data, std::size_t size);
    void Close();

  private:
    std::intptr_t handle_ = -1;
};
