/*
 * Picks and starts an editor for the parameter-file field on POSIX systems.
 * CurrentEditorEnvironment reads VELBRASK_EDITOR and PATH, and EditorProgram resolves a program
 * from them through FindOnPath. EditorCommandLine joins that program with the raw field text, and
 * EditorFailureHint explains a failed start. FallbackEditors is the one list that both
 * EditorProgram and EditorFailureHint walk, so the hint names exactly the editors that were
 * searched.
 */
#include "EditorCommand.h"

#include "Translate.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

// Ends with nullptr, and every loop over the list stops at it, so a new editor goes before that
// entry.
const char* const FallbackEditors[] = {
    "gedit", "gnome-text-editor", "kate",    "kwrite", "mousepad", "xed",
    "pluma", "featherpad",        "leafpad", "geany",  nullptr};

EditorEnvironment CurrentEditorEnvironment() {
    EditorEnvironment env;
    // A variable that is set but empty leaves Chosen empty, and EditorProgram then treats it as
    // unset.
    if (const char* chosen = std::getenv("VELBRASK_EDITOR")) {
        env.Chosen = chosen;
    }
    if (const char* path = std::getenv("PATH")) {
        env.Path = path;
    }
    return env;
}

namespace {

bool IsExecutableFile(const std::string& path) {
    // Requires a regular file the process may execute, so a directory with its execute bit set is
    // skipped.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// Whether the field text names anything: blanks and quotes alone name no file.
bool NamesAFile(const std::string& paraFileText) {
    // For a field of just two double quotes nothing is found, so EditorProgram does not try
    // xdg-open.
    return paraFileText.find_first_not_of(" \t\"") != std::string::npos;
}

} // namespace

std::string FindOnPath(const std::string& name, const std::string& pathList) {
    if (name.empty()) {
        return {};
    }
    if (name.find('/') != std::string::npos) {
        return name;
    }
    std::string::size_type start = 0;
    // Using <= lets a trailing colon, or an empty PATH, yield one last empty entry:
    // "/usr/bin::/bin" tries /usr/bin, then ".", then /bin, and "" tries only ".".
    while (start <= pathList.size()) {
        std::string::size_type end = pathList.find(':', start);
        if (end == std::string::npos) {
            end = pathList.size();
        }
        // An empty PATH entry means the current directory, as the shell takes it.
        std::string folder = pathList.substr(start, end - start);
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (IsExecutableFile(candidate)) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

std::string EditorProgram(const std::string& paraFileText, const EditorEnvironment& env) {
    if (!env.Chosen.empty()) {
        // A chosen editor that is found nowhere is still tried, so its start fails
        // visibly instead of another editor opening.
        std::string found = FindOnPath(env.Chosen, env.Path);
        return found.empty() ? env.Chosen : found;
    }
    for (const char* const* editor = FallbackEditors; *editor != nullptr; ++editor) {
        std::string found = FindOnPath(*editor, env.Path);
        if (!found.empty()) {
            return found;
        }
    }
    if (NamesAFile(paraFileText)) {
        std::string found = FindOnPath("xdg-open", env.Path);
        if (!found.empty()) {
            return found;
        }
    }
    return {};
}

std::string EditorCommandLine(const std::string& paraFileText, const EditorEnvironment& env) {
    std::string program = EditorProgram(paraFileText, env);
    if (program.empty()) {
        return {};
    }
    // A program path with a blank or tab is quoted so it stays one word: the program /opt/my ed/ed
    // and the field para.txt give "/opt/my ed/ed" para.txt, with the field text appended
    // untouched.
    if (program.find_first_of(" \t") != std::string::npos) {
        program = "\"" + program + "\"";
    }
    return program + " " + paraFileText;
}

std::string EditorFailureHint(const std::string& program) {
    std::string hint = "\n";
    if (program.empty()) {
        hint += VT_("エディタが見つかりません（PATH で探したもの:");
        for (const char* const* editor = FallbackEditors; *editor != nullptr; ++editor) {
            hint += ' ';
            hint += *editor;
        }
        hint += VT_("）");
    } else {
        hint += Substitute(VT_("試したエディタ: %1"), {program});
    }
    hint += "\n";
    hint += VT_("環境変数 VELBRASK_EDITOR でエディタを選べます。");
    return hint;
}
