#pragma once
// Whole-file reading, and replacing a file's contents so that a failure leaves it as it
// was.
#include <cstdint>
#include <optional>
#include <string>

// The bytes of a regular file; nothing when it is missing, not a regular file (a
// folder, a FIFO, a device) or cannot be read.
std::optional<std::string> ReadRegularFile(const std::string& path);

// The size of a regular file, found without reading it; nothing when the path names no
// regular file.
std::optional<std::uint64_t> RegularFileSize(const std::string& path);

// What a file to be rewritten holds now.
struct FileForRewrite {
    std::string target;   // the path to replace: `path`, or what its symbolic link names
    std::string contents; // empty for a file that does not exist yet
    bool exists = false;
    unsigned long links = 0; // the file's number of names (hard links)
};

// The file to rewrite, or nothing when it cannot be rewritten without loss: it is not
// a regular file, cannot be read, is not writable, or its folder cannot be reached.
std::optional<FileForRewrite> OpenForRewrite(const std::string& path);

// Gives `file.target` the new `contents`. Normally a new file beside the target is
// written, flushed to disk and renamed over it, keeping the old file's permissions,
// owner and extended attributes (a new file gets the process's default permissions),
// and the folder is flushed too. Where a rename would not do, the file is rewritten in
// place instead, its room reserved first: a file with several names (a rename would
// part it from the others) or a folder where no new file may be made. Stale temporary
// files of earlier, killed replacements are removed on the way. False, with the target
// untouched, when a step fails.
bool ReplaceFile(const FileForRewrite& file, const std::string& contents);

// Settles what replacements of `path` that were killed part-way left behind, before the
// file is read or written: an in-place rewrite is completed from its companion file,
// temporary files whose writer is gone are removed. True when a rewrite was completed,
// so the file now holds the contents of a Save that was interrupted.
bool CompleteInterruptedReplacements(const std::string& path);
