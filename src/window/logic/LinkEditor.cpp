/*
 * Builds the argument list that opens a linked file in an editor and the single command line that
 * starts it. LinkEditorArguments chooses the platform default when no editor is chosen,
 * KnownEditorArguments for a plain program name, or splits a template and substitutes its
 * placeholders in each argument. StartLinkEditor checks the list with EditorArgumentsError and
 * passes CommandLineOfArguments's quoted line to StartDetached.
 */
#include "LinkEditor.h"

#include "PathChars.h"
#include "ProgramStart.h"

#include <cerrno>
#include <string_view>

namespace {

struct Placeholder {
    std::string_view Name;
    std::string Value;
};

bool HasPlaceholder(const std::string& text) {
    // Only these three names make the text a template; text holding none of them is taken as a
    // program name.
    for (const char* name : {"{file}", "{line}", "{column}"}) {
        if (text.find(name) != std::string::npos)
            return true;
    }
    return false;
}

// `text` with every placeholder replaced once: a value is never looked at again, so a
// file name that holds "{line}" stays as it is.
std::string Substituted(const std::string& text, const std::vector<Placeholder>& placeholders) {
    std::string result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        bool replaced = false;
        for (const Placeholder& placeholder : placeholders) {
            if (std::string_view(text).substr(pos, placeholder.Name.size()) == placeholder.Name) {
                result += placeholder.Value;
                pos += placeholder.Name.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            result += text[pos++];
    }
    return result;
}

// The last part of a program's name, without the folder.
std::string BaseName(const std::string& program) {
    // Only '/' separates here: "/usr/bin/gedit" gives "gedit".
    const std::size_t slash = program.find_last_of('/');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

bool NeedsQuotes(const std::string& argument) {
    // An empty argument is quoted so that it still arrives as an argument rather than vanishing
    // from the line.
    return argument.empty() || argument.find_first_of(" \t\"") != std::string::npos;
}

} // namespace

std::vector<std::string> KnownEditorArguments(const std::string& program, const std::string& file,
                                              long line) {
    std::vector<std::string> arguments{program};
    const std::string name = BaseName(program);
    if (line > 0) {
        if (name == "gedit" || name == "geany")
            arguments.push_back("+" + std::to_string(line));
        else if (name == "kate" || name == "kwrite")
            arguments.insert(arguments.end(), {"--line", std::to_string(line)});
    }
    arguments.push_back(file);
    return arguments;
}

std::vector<std::string> LinkEditorArguments(const std::string& file, long line, long column,
                                             const EditorEnvironment& env) {
    if (env.Chosen.empty())
        return DefaultLinkEditorArguments(file, line, env);
    if (!HasPlaceholder(env.Chosen))
        return KnownEditorArguments(env.Chosen, file, line);
    const std::vector<Placeholder> placeholders{
        {"{file}", file},
        {"{line}", std::to_string(line > 0 ? line : 1)},
        {"{column}", std::to_string(column > 0 ? column : 1)},
    };
    std::vector<std::string> arguments;
    // Splitting happens before substitution, so blanks or quotes in the file name stay inside
    // their argument.
    for (const std::string& argument : SplitCommandLine(env.Chosen))
        arguments.push_back(Substituted(argument, placeholders));
    return arguments;
}

int StartLinkEditor(const std::string& file, long line, long column, const EditorEnvironment& env,
                    std::string& program) {
    const std::vector<std::string> arguments = LinkEditorArguments(file, line, column, env);
    // `program` is set before any return, so the caller can name the editor even when the start
    // fails.
    program = arguments.empty() ? std::string() : arguments.front();
    if (arguments.empty())
        return ENOENT;
    if (const int error = EditorArgumentsError(arguments))
        return error;
    // One command line that splits back into these arguments: no shell ever reads it.
    return StartDetached(CommandLineOfArguments(arguments, HostPathStyle()));
}

std::string CommandLineOfArguments(const std::vector<std::string>& arguments, PathStyle style) {
    std::string line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (i > 0)
            line += ' ';
        if (i == 0) {
            // The program name takes no escapes: its quotes only group.
            const bool quoted =
                argument.empty() || argument.find_first_of(" \t") != std::string::npos;
            line += quoted ? '"' + argument + '"' : argument;
            continue;
        }
        if (!NeedsQuotes(argument)) {
            line += argument;
            continue;
        }
        line += '"';
        // Counts the run of backslashes just before the current character. Before a quote, those
        // backslashes are doubled and one more escapes the quote: `a\"` becomes `"a\\\""`.
        std::size_t backslashes = 0;
        for (std::size_t pos = 0; pos < argument.size();) {
            // A multi-byte character is copied whole, so its trail bytes are never counted as a
            // backslash or a quote.
            const std::size_t length = pathchars::CharLength(argument, pos, style);
            const char c = argument[pos];
            if (length == 1 && c == '\\') {
                ++backslashes;
            } else if (length == 1 && c == '"') {
                line.append(backslashes + 1, '\\');
                backslashes = 0;
            } else {
                backslashes = 0;
            }
            line.append(argument, pos, length);
            pos += length;
        }
        // Backslashes ending the argument are doubled so the closing quote is not escaped: `a b\`
        // becomes `"a b\\"`.
        line.append(backslashes, '\\');
        line += '"';
    }
    return line;
}
