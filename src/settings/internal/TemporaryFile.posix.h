#pragma once
// The files a replacement writes beside its target, in the target's folder (so that a
// rename stays on one file system): "." + the target's name (at most 100 bytes of it) +
// "." + the writer's mark (WriterMark.h) + "-<n>" + ".tmp" for the new file that is renamed
// over the target, or ".save" for the companion of an in-place rewrite. The mark lets any
// later Load or Save remove them as soon as their writer is gone.
#include "WriterMark.h"

#include <string>
#include <sys/types.h>

enum class TemporaryKind { Replacement, Companion };

// Opens a new, unique file of `kind` for `target` with `mode`; its descriptor, or -1 with
// errno set. `temporaryPath` receives its name.
int CreateTemporaryBeside(const std::string& target, TemporaryKind kind, mode_t mode,
                          std::string& temporaryPath);

// Opens a new, unique companion file "<mark>-<n>.save" in `folder` (for a target whose
// own folder takes no new file); as CreateTemporaryBeside.
int CreateCompanionIn(const std::string& folder, std::string& companionPath);

// A name that one of the functions above gives, taken apart.
struct TemporaryName {
    TemporaryKind Kind = TemporaryKind::Replacement;
    WriterMark Writer;
};

// The parts of `entryName` when it is a name CreateTemporaryBeside gives for `target`.
bool IsTemporaryNameFor(const std::string& target, const std::string& entryName,
                        TemporaryName& name);

// The parts of `entryName` when it is the name of a companion beside any file, or in the
// state folder.
bool IsCompanionName(const std::string& entryName, TemporaryName& name);

// Files named "<pid>-<n>-<hex>.tmp", as earlier versions named them, carry no start time:
// such a file is taken as left by a killed writer once it is older than this.
constexpr long kStaleTemporaryAgeSeconds = 3600;

// Removes the temporary files of `target` whose writer is gone, and those of the earlier
// naming that are older than kStaleTemporaryAgeSeconds. Only regular files are removed,
// never what a symbolic link points to; problems are ignored: this only tidies up.
void RemoveStaleTemporaries(const std::string& target);

// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string FolderOf(const std::string& path);

// The name part of a path.
std::string NameOf(const std::string& path);
