#include "LinkEditor.h"

std::vector<std::string> DefaultLinkEditorArguments(const std::string& file, long line,
                                                    const EditorEnvironment& env) {
    for (const char* const* editor = FallbackEditors; *editor != nullptr; ++editor) {
        const std::string found = FindOnPath(*editor, env.Path);
        if (!found.empty())
            return KnownEditorArguments(found, file, line);
    }
    // The desktop opens the file with the user's own choice, at no line.
    const std::string opener = FindOnPath("xdg-open", env.Path);
    if (!opener.empty())
        return {opener, file};
    return {};
}

int EditorArgumentsError(const std::vector<std::string>&) {
    // Programs get their arguments as a list: no name can be read as a command.
    return 0;
}
