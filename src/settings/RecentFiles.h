#pragma once
// The settings files the user loaded or saved last, newest first, kept per user in a small
// file of our own, recent.ini in the user's state folder (UserStateFolder.h):
//   [Recent]
//   File1=/home/me/jobs/convert.ini
//   File2=...
// up to File10. Names are kept as the system's bytes (any bytes on Linux, the ANSI code
// page on Windows) and compared as bytes. A missing, unreadable or damaged file reads as
// an empty list. Two windows share the file: each change reads it anew first, so what the
// other added stays.
#include <cstddef>
#include <string>
#include <vector>

constexpr std::size_t kRecentFilesKept = 10;

// recent.ini in the user's state folder; empty when there is no such folder.
std::string RecentFilesPath();

// Whether `name` reads back from the file as the same bytes: not empty, no CR or LF, no
// blank at either end (the profile layer trims them), within the profile value limit.
bool IsKeepableRecentName(const std::string& name);

// The names the file at `path` holds, newest first, without empty values or repeats, at
// most kRecentFilesKept.
std::vector<std::string> ReadRecentFiles(const std::string& path);

// Puts `name` first in the list the file holds now, its earlier place dropped and what
// falls past the tenth left out, and stores the list with one replacement of the file.
// `list` receives the new list, also when the store fails; false then, the file as it
// was. A name that cannot be kept leaves the list as it is.
bool AddRecentFile(const std::string& path, const std::string& name,
                   std::vector<std::string>& list);

// Takes `name` out of the list the file holds now and stores the rest, as above.
bool RemoveRecentFile(const std::string& path, const std::string& name,
                      std::vector<std::string>& list);
