#include "PathRules.h"

#include "PathChars.h"
#include "ProgramFolder.h"

#include <algorithm>
#include <vector>

using pathchars::CharLength;

std::string BaseFolder;

char PathSeparator(PathStyle style) {
    return style == PathStyle::Windows ? '\\' : '/';
}

bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

void UpdateBaseFolder(const std::string& folderText, PathStyle style) {
    // The folder Execute enters for the same text: a relative one against the start
    // folder. The joined name is normalised, so that a ".." in the typed text leaves a
    // folder rather than counting as one; a full name typed stays exactly as typed.
    BaseFolder = JobFolderPath(folderText);
    if (!folderText.empty() && BaseFolder != folderText)
        BaseFolder = ExpandPath(BaseFolder, style, StartFolder);
    // Tested by byte: a folder ending in a double-byte character whose trail byte is 0x5C
    // (such as ソ) gets no backslash, and its last folder is then left out of the base.
    if (!BaseFolder.empty() && BaseFolder.back() != PathSeparator(style))
        BaseFolder += PathSeparator(style);
}

std::string DrivePart(const std::string& name, PathStyle style) {
    if (style == PathStyle::Posix || name.size() < 2)
        return {};
    if (name[1] == ':')
        return name.substr(0, 2);
    if (name[0] != '\\' || name[1] != '\\')
        return {};
    // \\server\share: stop at the second backslash after the leading pair (by byte), or
    // at the last byte when there is none; a backslash where the scan stops is left out.
    std::size_t stop = name.size() - 1;
    int backslashes = 0;
    for (std::size_t pos = 2; pos < name.size(); ++pos) {
        if (name[pos] == '\\' && ++backslashes == 2) {
            stop = pos;
            break;
        }
    }
    return name.substr(0, name[stop] == '\\' ? stop : stop + 1);
}

namespace {

// Only A-Z are lowered, by character, so a trail byte in that range stays as it is.
std::string LowerLatinLetters(const std::string& text) {
    std::string lowered = text;
    for (std::size_t pos = 0; pos < lowered.size();
         pos += CharLength(lowered, pos, PathStyle::Windows)) {
        const char c = lowered[pos];
        if (c >= 'A' && c <= 'Z')
            lowered[pos] = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

bool StartsAtRoot(const std::string& name) {
    return !name.empty() && name[0] == '/';
}

// POSIX names have no drive part; an absolute and a relative name are apart the way two
// drives are, so a relative base gives the full name back in both styles.
bool SameStart(const std::string& base, const std::string& target, PathStyle style) {
    if (!SamePathPart(DrivePart(base, style), DrivePart(target, style), style))
        return false;
    return style == PathStyle::Windows || StartsAtRoot(base) == StartsAtRoot(target);
}

struct NameParts {
    std::vector<std::string> folders; // the folder part less the drive part, cut at separators
    std::string fileName;
};

NameParts SplitName(const std::string& name, PathStyle style) {
    const std::size_t folderEnd = pathchars::FolderPartEnd(name, style);
    // A drive part can be longer than the folder part (\\srv has folder part \\).
    const std::size_t driveLength = std::min(DrivePart(name, style).size(), folderEnd);
    const std::string folder = name.substr(driveLength, folderEnd - driveLength);
    return {pathchars::SplitAtSeparators(folder, style), name.substr(folderEnd)};
}

} // namespace

bool SamePathPart(const std::string& a, const std::string& b, PathStyle style) {
    if (style == PathStyle::Posix)
        return a == b; // Linux file systems tell case apart
    return LowerLatinLetters(a) == LowerLatinLetters(b);
}

std::string MakeRelativePath(const std::string& base, const std::string& target, PathStyle style) {
    if (!SameStart(base, target, style))
        return target;
    const NameParts from = SplitName(base, style);
    const NameParts to = SplitName(target, style);

    // Whole segments are compared, never prefixes: work and workshop differ.
    std::size_t common = 0;
    while (common < from.folders.size() && common < to.folders.size() &&
           SamePathPart(from.folders[common], to.folders[common], style))
        ++common;

    const char separator = PathSeparator(style);
    std::string relative;
    for (std::size_t i = common + 1; i < from.folders.size(); ++i)
        relative += std::string("..") + separator;
    if (common < to.folders.size()) {
        if (!to.folders[common].empty())
            relative += to.folders[common] + separator;
        relative += pathchars::JoinFrom(to.folders, common + 1, style);
    }
    return relative + to.fileName;
}
