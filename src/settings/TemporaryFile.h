#pragma once
// The temporary file that a replacement is written to before it is renamed over its
// target: "." + the target's name (at most 100 bytes of it) + "." + "<pid>-<n>-<hex>.tmp",
// in the target's folder so the rename stays on one file system.
#include <string>
#include <sys/types.h>

// Opens a new, unique temporary file for `target` with `mode`; its descriptor, or -1 with
// errno set. `temporaryPath` receives its name.
int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& temporaryPath);

// True when `entryName` is a name CreateTemporaryBeside gives for `target`.
bool IsTemporaryNameFor(const std::string& target, const std::string& entryName);

// Temporary files of `target` older than this were left by a replacement that never
// ended (the process was killed): no write takes that long.
constexpr long kStaleTemporaryAgeSeconds = 3600;

// Removes the stale temporary files of `target` from its folder. Problems are ignored:
// this only tidies up.
void RemoveStaleTemporaries(const std::string& target);

// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string FolderOf(const std::string& path);
