#include "LinkEditor.h"

#include "PathChars.h"

#include <string_view>
#include <windows.h>

namespace {

bool EndsWithoutCase(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    if (text.size() < tail.size())
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = text[text.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i])
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> DefaultLinkEditorArguments(const std::string& file, long,
                                                    const EditorEnvironment&) {
    // Notepad has no line option: it opens the file at its start.
    return {"notepad.exe", file};
}

int EditorArgumentsError(const std::vector<std::string>& arguments) {
    if (arguments.empty() ||
        !(EndsWithoutCase(arguments[0], ".bat") || EndsWithoutCase(arguments[0], ".cmd")))
        return 0;
    // By character: a code page 932 trail byte such as 0x7C ("|" alone) is part of its
    // character, as cmd.exe reads it too.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        for (std::size_t pos = 0; pos < argument.size();) {
            const std::size_t length = pathchars::CharLength(argument, pos, PathStyle::Windows);
            if (length == 1 &&
                std::string_view("\"%!&|<>^\r\n").find(argument[pos]) != std::string_view::npos)
                return ERROR_BAD_ARGUMENTS;
            pos += length;
        }
    }
    return 0;
}
