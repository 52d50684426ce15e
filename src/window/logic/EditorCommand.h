#pragma once
// The text editor that opens the parameter file. The command is formed like the
// platform's "notepad.exe " + field text: the editor's name, one blank, then the
// parameter-file field exactly as it stands (empty, relative or quoted). On Windows the
// editor is notepad.exe itself and no hint follows the failure message.
#include <string>

// Where the editor comes from, read from the environment by CurrentEditorEnvironment().
struct EditorEnvironment {
    std::string Chosen; // VELBRASK_EDITOR; empty when unset (on Windows only links use it)
    std::string Path;   // PATH
};

EditorEnvironment CurrentEditorEnvironment();

// Graphical text editors tried along PATH, in this order, when VELBRASK_EDITOR is unset.
extern const char* const FallbackEditors[];

// The full path of `name` found along `pathList` as an executable file; `name` itself
// when it already contains a "/"; empty when it is found nowhere.
std::string FindOnPath(const std::string& name, const std::string& pathList);

// The editor program for a parameter-file field: VELBRASK_EDITOR (looked up on PATH when
// it is a bare name), else the first fallback editor on PATH, else xdg-open when the
// field names a file. Empty when there is nothing that could open the field.
std::string EditorProgram(const std::string& paraFileText, const EditorEnvironment& env);

// The command line to start: the editor program (in double quotes when it contains a
// blank), one blank, and the field text unchanged. Empty when EditorProgram is.
std::string EditorCommandLine(const std::string& paraFileText, const EditorEnvironment& env);

// What follows "実行できません (n)" when the editor could not be started: which editor was
// tried (`program` as EditorProgram gave it; empty when none was found), and that
// VELBRASK_EDITOR chooses one. UTF-8, starting with a line break.
std::string EditorFailureHint(const std::string& program);
