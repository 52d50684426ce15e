/*
 * Turns a name into an absolute, lexically folded path against a given current directory, in
 * either path style. In the POSIX style, an absolute name, or the current directory joined with
 * the name, is split at '/', folded and rejoined under "/". In the Windows style, slashes become
 * backslashes first. WindowsAbsolute then picks the root: a drive, a \\server\share prefix or the
 * current directory. NormaliseWindows folds only what lies below that root. An empty name, or a
 * relative one with no current directory, gives an empty text.
 */
#include "PathChars.h"
#include "PathRules.h"

#include <algorithm>
#include <vector>

using pathchars::EndsWithSeparator;
using pathchars::SplitAtSeparators;

namespace {

// Drops empty and "." segments and lets ".." take back the one before it; ".." with
// nothing before it stays at the root.
std::vector<std::string> FoldSegments(const std::vector<std::string>& segments, std::size_t first) {
    // `first` lets the \\server\share caller keep its two root pieces out of the folding. Example:
    // "", "a", ".", "b", "..", "c" fold to "a", "c".
    std::vector<std::string> folded;
    for (std::size_t i = first; i < segments.size(); ++i) {
        const std::string& segment = segments[i];
        if (segment.empty() || segment == ".")
            continue;
        if (segment == "..") {
            if (!folded.empty())
                folded.pop_back();
            continue;
        }
        folded.push_back(segment);
    }
    return folded;
}

std::string Joined(std::string result, const std::vector<std::string>& segments,
                   bool trailingSeparator, char separator) {
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // A separator goes between segments, and after the prefix only when the prefix does not
        // already end in one. So prefix "/" with "a", "c" gives "/a/c".
        if (i > 0 || (!result.empty() && result.back() != separator))
            result += separator;
        result += segments[i];
    }
    // With no segments left the prefix alone is returned, so "/a/.." gives "/" and never "//".
    if (trailingSeparator && !segments.empty())
        result += separator;
    return result;
}

std::string NormalisePosix(const std::string& absolute) {
    const std::vector<std::string> folded =
        FoldSegments(SplitAtSeparators(absolute, PathStyle::Posix), 0);
    return Joined("/", folded, EndsWithSeparator(absolute, PathStyle::Posix), '/');
}

// The name made absolute against the current directory, before any folding; empty when
// the current directory is needed but unknown.
std::string WindowsAbsolute(const std::string& name, const std::string& currentDir) {
    const bool unc = name.size() >= 2 && name[0] == '\\' && name[1] == '\\';
    const bool drive = name.size() >= 2 && name[1] == ':';
    // Only a UNC name or one such as "C:\x" counts as already full and is returned unchanged.
    if (unc || (drive && name.size() >= 3 && name[2] == '\\'))
        return name;
    if (drive) {
        const std::string letter = name.substr(0, 2);
        // A drive-relative name such as "D:in.txt" becomes "D:\work\in.txt" when the current
        // directory is "D:\work". The letters compare without case. On any other drive it becomes
        // "D:\in.txt".
        if (!currentDir.empty() &&
            SamePathPart(DrivePart(currentDir, PathStyle::Windows), letter, PathStyle::Windows))
            return currentDir + '\\' + name.substr(2);
        return letter + '\\' + name.substr(2);
    }
    if (currentDir.empty())
        return {};
    // A name starting at the root takes the current directory's drive part. "\x" against "C:\work"
    // gives "C:\x".
    if (name[0] == '\\')
        return DrivePart(currentDir, PathStyle::Windows) + name;
    return currentDir + '\\' + name;
}

std::string NormaliseWindows(const std::string& absolute) {
    const PathStyle style = PathStyle::Windows;
    const bool trailing = EndsWithSeparator(absolute, style);
    if (absolute.size() >= 2 && absolute[1] == ':') {
        // "C:\a\..\..\b" folds "", "a", "..", "..", "b" to "b", giving "C:\b". A ".." never climbs
        // past the drive root.
        const auto folded = FoldSegments(SplitAtSeparators(absolute.substr(2), style), 0);
        return Joined(absolute.substr(0, 2) + '\\', folded, trailing, '\\');
    }
    if (absolute.size() >= 2 && absolute[0] == '\\' && absolute[1] == '\\') {
        // \\server\share is the root: ".." never climbs above it.
        const auto segments = SplitAtSeparators(absolute.substr(2), style);
        if (segments.empty())
            return absolute;
        std::string root = "\\\\" + segments.front();
        if (segments.size() > 1)
            root += '\\' + segments[1];
        const auto folded = FoldSegments(segments, 2);
        if (folded.empty())
            return trailing && segments.size() > 2 ? root + '\\' : root;
        return Joined(root + '\\', folded, trailing, '\\');
    }
    // Only a current directory without a drive part leads here.
    return Joined("", FoldSegments(SplitAtSeparators(absolute, style), 0), trailing, '\\');
}

} // namespace

std::string ExpandPath(const std::string& name, PathStyle style, const std::string& currentDir) {
    if (name.empty())
        return {};
    if (style == PathStyle::Posix) {
        if (name[0] == '/')
            return NormalisePosix(name);
        // A relative POSIX name needs the current directory; without one the result is empty.
        return currentDir.empty() ? std::string() : NormalisePosix(currentDir + '/' + name);
    }
    std::string backslashed = name; // '/' is never a trail byte of code page 932
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const std::string absolute = WindowsAbsolute(backslashed, currentDir);
    return absolute.empty() ? absolute : NormaliseWindows(absolute);
}
