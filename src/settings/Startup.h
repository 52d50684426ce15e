#pragma once
// What the program does with its arguments at start-up.
#include <string>
#include <vector>

// The arguments after the program name that count: empty ones are not counted.
std::vector<std::string> CountedArguments(int argc, const char* const* argv);

// The settings file for the single argument: the argument itself when it contains the
// path separator, else programFolder followed by it.
std::string SettingsPathForArgument(const std::string& argument, const std::string& programFolder);

// The running program file's full path, found from the process itself (/proc/self/exe),
// not from the current directory.
std::string ProgramFilePath();

// The folder of ProgramFilePath(), ending in the separator.
std::string ProgramFileFolder();

// The program file's path with its extension (what follows the last "." of the file
// name) replaced by `extension`, or `extension` appended when it has none.
std::string ChangeFileExtension(const std::string& path, const std::string& extension);

// The product's name, as the window's caption shows it.
inline constexpr const char* ProductName = "Velbrask";

// The application title: the file name without its folder, cut at its first ".",
// every character after the first in lower case.
std::string ApplicationTitle(const std::string& programPath);
