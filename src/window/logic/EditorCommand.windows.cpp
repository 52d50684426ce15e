// The parameter file's editor on Windows: the platform's own notepad.exe, found by the
// process start along the system's search path. VELBRASK_EDITOR is read for the links of
// the output (LinkEditor.h); the parameter file keeps notepad.exe.
#include "EditorCommand.h"

#include <cstdlib>

const char* const FallbackEditors[] = {nullptr};

EditorEnvironment CurrentEditorEnvironment() {
    EditorEnvironment env;
    if (const char* chosen = std::getenv("VELBRASK_EDITOR"))
        env.Chosen = chosen;
    if (const char* path = std::getenv("PATH"))
        env.Path = path;
    return env;
}

std::string FindOnPath(const std::string& name, const std::string&) {
    return name;
}

std::string EditorProgram(const std::string&, const EditorEnvironment&) {
    return "notepad.exe";
}

std::string EditorCommandLine(const std::string& paraFileText, const EditorEnvironment&) {
    return "notepad.exe " + paraFileText;
}

std::string EditorFailureHint(const std::string&) {
    return std::string();
}
