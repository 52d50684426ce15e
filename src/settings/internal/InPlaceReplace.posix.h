#pragma once
// Rewriting a file in place so that a process killed part-way leaves nothing torn for
// good: the whole new contents first go to a companion file, made durable, beside the
// file or, where its folder takes no new file, in the user's state folder with the
// file's path written into it; then the file is rewritten; then the companion is removed.
// A companion whose writer is gone is an unfinished rewrite, which the next Load or Save
// completes from it.
#include "FileReplace.h"

#include <string>

// Rewrites `file.target` in place with `contents` behind a companion. Without any place
// for a companion (no state folder can be made) the file is still rewritten, its room
// reserved first. False when a step fails; the file then holds its old contents, or the
// new ones once the companion is durable (it is completed later).
bool ReplaceInPlace(const FileForRewrite& file, const std::string& contents);
