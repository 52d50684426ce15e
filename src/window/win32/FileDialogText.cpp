/*
 * Converts between the program's filter and path texts and the forms used by the Windows open and
 * save dialogs. A "|"-separated filter becomes NUL-separated pairs ending in a double NUL, and a
 * listed pattern becomes a default extension. A multi-select result buffer becomes full names.
 * Paths are read with pathchars' Windows rules, and a '|' counts as a separator only when
 * CharLength gives it a length of 1.
 */
#include "FileDialogText.h"

#include "PathChars.h"
#include "PathRules.h"

#include <cstring>

namespace {

constexpr PathStyle kStyle = PathStyle::Windows;

// The pieces between the "|" separators, found by character.
std::vector<std::string> SplitAtBars(const std::string& text) {
    // Starts with one empty piece, so "a|b" gives two pieces, "a|" gives "a" and an empty piece,
    // and an empty text gives one empty piece.
    std::vector<std::string> pieces(1);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = pathchars::CharLength(text, pos, kStyle);
        if (length == 1 && text[pos] == '|')
            pieces.emplace_back();
        else
            pieces.back().append(text, pos, length);
        pos += length;
    }
    return pieces;
}

bool IsFullName(const std::string& name) {
    // A name starting with a backslash, or with a drive, ":\" and more after that, is complete;
    // other names are joined to the folder.
    return (!name.empty() && name[0] == '\\') ||
           (name.size() > 3 && name[1] == ':' && name[2] == '\\');
}

// The folder without the separator after it, unless it is a root such as "C:\".
std::string WithoutTrailingSeparator(std::string folder) {
    // "C:\dir\" becomes "C:\dir", while "C:\" and a lone "\" are kept as they are.
    if (pathchars::EndsWithSeparator(folder, kStyle) && folder.size() > 1 &&
        folder[folder.size() - 2] != ':')
        folder.pop_back();
    return folder;
}

} // namespace

std::string DialogFilterText(const std::string& filter) {
    if (filter.empty())
        return {};
    const std::vector<std::string> pieces = SplitAtBars(filter);
    std::string text;
    // Pieces go in description and pattern pairs, and an odd last piece is dropped, so
    // "Text|*.txt|All" yields only the first pair.
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        text += pieces[i];
        text += '\0';
        text += pieces[i + 1];
        text += '\0';
    }
    // Together with the last pair's NUL, this ends the list with two NULs, as the dialog's filter
    // format needs.
    if (!text.empty())
        text += '\0';
    return text;
}

std::string DialogDefaultExtension(const std::string& listed) {
    std::string extension = listed;
    // "*.txt" and ".txt" both give "txt"; "*.*" leaves "*", which the wildcard check turns into no
    // extension.
    if (extension.compare(0, 2, "*.") == 0)
        extension.erase(0, 2);
    else if (extension.compare(0, 1, ".") == 0)
        extension.erase(0, 1);
    if (extension.find_first_of("*?") != std::string::npos)
        return {};
    return extension;
}

std::string NameWithDefaultExtension(const std::string& name, const std::string& extension) {
    const std::size_t nameStart = pathchars::FolderPartEnd(name, kStyle);
    // Only the part after the folder is searched for a dot, so "C:\a.b\out" with "txt" becomes
    // "C:\a.b\out.txt". An empty name part gets nothing added.
    if (extension.empty() || nameStart == name.size() ||
        name.find('.', nameStart) != std::string::npos)
        return name;
    return name + "." + extension;
}

std::string DialogInitialName(const std::string& fileName, const std::string& folder) {
    if (folder.empty())
        return fileName;
    const std::size_t nameStart = pathchars::FolderPartEnd(fileName, kStyle);
    // A name with no folder part, or one that is only a folder, gives an empty initial name.
    if (nameStart == 0 || nameStart == fileName.size())
        return {};
    const std::string fileFolder = fileName.substr(0, nameStart);
    // Trailing separators are removed on both sides before SamePathPart compares them, so
    // "C:\dir\" matches "C:\dir".
    if (!SamePathPart(WithoutTrailingSeparator(fileFolder), WithoutTrailingSeparator(folder),
                      kStyle))
        return {};
    return fileName.substr(nameStart);
}

std::vector<std::string> DialogSelectedNames(const char* buffer, std::size_t size) {
    // The NUL-ended pieces, up to the empty one that ends the list.
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    // Stops at an empty piece or at the buffer's end; without a final NUL, the rest of the buffer
    // becomes the last piece.
    while (pos < size && buffer[pos] != '\0') {
        const void* end = std::memchr(buffer + pos, '\0', size - pos);
        const std::size_t length =
            end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer) - pos
                           : size - pos;
        pieces.emplace_back(buffer + pos, length);
        pos += length + 1;
    }
    // A single piece is one full name chosen alone; with more pieces, the first is the folder and
    // the others are names in it.
    if (pieces.size() <= 1)
        return pieces;

    const std::string& folder = pieces.front();
    // A root folder such as "C:\" already ends with a separator, so no second one is added.
    const std::string joint = pathchars::EndsWithSeparator(folder, kStyle) ? "" : "\\";
    std::vector<std::string> names;
    for (std::size_t i = 1; i < pieces.size(); ++i)
        names.push_back(IsFullName(pieces[i]) ? pieces[i] : folder + joint + pieces[i]);
    return names;
}
