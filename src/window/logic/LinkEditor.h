#pragma once
// The editor that opens a file of a link at its line, and the command line that starts it.
//
// VELBRASK_EDITOR, when set, chooses it. With placeholders it is a command line split as
// the tool splits every command line (ProgramStart.h: blanks separate, double quotes
// group), and in each of its arguments {file}, {line} and {column} are replaced by the
// file's full name, the line and the column (1 when the link has none); the file's name
// stays inside the argument it was placed in, whatever blanks or quotes it holds.
// Without placeholders it names the program, as for the parameter file, and the file
// follows as one argument (after the editor's line option when it is one of the known
// editors below).
//
// Else the editor is the platform's: on Linux the first of FallbackEditors found on
// PATH, with its line option where it has one for certain (gedit and geany "+N", kate
// and kwrite "--line N"), else xdg-open with the file; on Windows notepad.exe with the
// file (it has no line option).
#include "EditorCommand.h"
#include "PathRules.h"

#include <string>
#include <vector>

// The editor's arguments, the program first; empty when no editor can be found.
std::vector<std::string> LinkEditorArguments(const std::string& file, long line, long column,
                                             const EditorEnvironment& env);

// The platform's editor for a link, when VELBRASK_EDITOR is unset.
std::vector<std::string> DefaultLinkEditorArguments(const std::string& file, long line,
                                                    const EditorEnvironment& env);

// The arguments of a known editor that open `file` at `line` (just the file for one
// whose line option is not known), after `program`.
std::vector<std::string> KnownEditorArguments(const std::string& program, const std::string& file,
                                              long line);

// Starts the editor for `file` at `line` (and `column`) and does not wait for it, as
// the parameter file's editor is started. 0, or the error of the failed start (ENOENT
// when no editor was found); `program` gets the editor tried (empty when none).
int StartLinkEditor(const std::string& file, long line, long column, const EditorEnvironment& env,
                    std::string& program);

// 0 when `arguments` reach the editor as they are; else the error to report without
// starting it. On Windows a batch file (.bat, .cmd) is run by cmd.exe, which reads its
// command line again and acts on " % ! & | < > ^ and line breaks wherever they stand:
// an argument holding one of them is refused (ERROR_BAD_ARGUMENTS) rather than run.
int EditorArgumentsError(const std::vector<std::string>& arguments);

// One command line that a program splits back into exactly `arguments`, by the rules of
// the Windows C runtime (which the tool's own split follows too): the program name in
// double quotes when it holds a blank or a tab; every other argument that is empty or
// holds a blank, a tab or a double quote in double quotes, a quote inside as \" and the
// backslashes just before a quote (or before the closing quote) doubled. In the Windows
// style a code page 932 character is one character, so its trail byte 0x5C is never
// taken for a backslash.
std::string CommandLineOfArguments(const std::vector<std::string>& arguments, PathStyle style);
