#pragma once
// What the program does with its arguments at start-up.
#include <string>
#include <vector>

// The arguments after the program name that count: empty ones are not counted.
std::vector<std::string> CountedArguments(int argc, const char* const* argv);

// The settings file for the single argument: the argument itself when it contains the
// path separator, else programFolder followed by it. On Linux a name without '/' is
// first looked for in `startFolder` (the folder the program was started in, ending in
// '/'), as a terminal's user means it: that file when it exists there.
std::string SettingsPathForArgument(const std::string& argument, const std::string& programFolder,
                                    const std::string& startFolder = std::string());

// The running program file's full path, found from the process itself (/proc/self/exe),
// not from the current directory.
std::string ProgramFilePath();

// The folder of ProgramFilePath(), ending in the separator.
std::string ProgramFileFolder();

// The process's current directory, ending in the separator; empty when it cannot be
// read. Taken at start-up as StartFolder.
std::string CurrentFolderPath();

// Whether the program's own folder can be written. Where it cannot (an installed
// program), Load and Save propose the user's configuration folder, and an empty folder
// field and the base of relative names are the folder the program was started in.
bool ProgramFolderWritable();

// The program file's path with its extension (what follows the last "." of the file
// name) replaced by `extension`, or `extension` appended when it has none.
std::string ChangeFileExtension(const std::string& path, const std::string& extension);

// The product's name, as the window's caption shows it.
inline constexpr const char* ProductName = "Velbrask";

// The application title: the file name without its folder, cut at its first ".",
// every character after the first in lower case.
std::string ApplicationTitle(const std::string& programPath);

// Where the help file may be, in the order they are tried: the program file's path with
// ".hlp" (beside the program, as in the build tree), then the installed help in
// ../share/velbrask/velbrask.hlp from the program's folder (bin/velbrask installed). In
// any language but Japanese the English guide (".en.hlp") comes first in both places.
std::vector<std::string> HelpFileCandidates(const std::string& programPath);

// The first of HelpFileCandidates that is a readable file; the first one when none is,
// so the help viewer reports that name as missing.
std::string FindHelpFile(const std::string& programPath);

// The settings file that Load and Save propose: the program file's path with ".ini"
// when the program's folder is writable; else the same file name in the user's
// configuration folder: `configHome` (XDG_CONFIG_HOME, used only when absolute) or
// `home`/.config, then "velbrask/".
std::string SettingsFileProposal(const std::string& programPath, bool programFolderWritable,
                                 const std::string& configHome, const std::string& home);

// SettingsFileProposal for the running program and the user's environment. A proposal
// in the configuration folder has that folder made, so that the dialog opens in it.
std::string ProposedSettingsFile();
