#pragma once
// Whole-file reading and atomic replacement for the profile layer.
#include <optional>
#include <string>

// The bytes of a regular file; nothing when it is missing, not a regular file (a
// folder, a FIFO, a device) or cannot be read.
std::optional<std::string> ReadRegularFile(const std::string& path);

// What a file to be rewritten holds now.
struct FileForRewrite {
    std::string target;   // the path to replace: `path`, or what its symbolic link names
    std::string contents; // empty for a file that does not exist yet
    bool exists = false;
};

// The file to rewrite, or nothing when it cannot be rewritten without loss: it is not
// a regular file, cannot be read, is not writable, or its folder cannot be reached.
std::optional<FileForRewrite> OpenForRewrite(const std::string& path);

// Writes `contents` to a new file beside `file.target`, flushes it to disk and renames
// it over the target, keeping the old file's permissions (a new file gets the process's
// default ones). False, with the target untouched, when any step fails.
bool ReplaceFileAtomically(const FileForRewrite& file, const std::string& contents);
