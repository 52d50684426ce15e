#include "LinkEditor.h"

std::vector<std::string> DefaultLinkEditorArguments(const std::string& file, long,
                                                    const EditorEnvironment&) {
    // Notepad has no line option: it opens the file at its start.
    return {"notepad.exe", file};
}
