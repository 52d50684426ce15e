#pragma once
// How a chosen file name becomes field text: full names, drive parts, relative names.
// One algorithm over two path styles: Windows (backslash, drive letters, \\server\share,
// A-Z compared without case, code page 932 lead bytes) and POSIX ('/', exact).
#include <string>

enum class PathStyle { Windows, Posix };

// The style of the machine the program runs on (POSIX here).
PathStyle HostPathStyle();

// The folder relative names are formed against; written only by UpdateBaseFolder.
extern std::string BaseFolder;

// BaseFolder := folderText exactly as typed, or ProgramFolder when folderText is empty;
// one separator appended when its last byte is not one.
void UpdateBaseFolder(const std::string& folderText, PathStyle style = HostPathStyle());

// The full, normalised form of `name` against the current directory (host style);
// "." and ".." resolved lexically, repeated separators folded, links not followed.
std::string ExpandPath(const std::string& name);

std::string DrivePart(const std::string& name, PathStyle style);
bool SamePathPart(const std::string& a, const std::string& b, PathStyle style);
std::string MakeRelativePath(const std::string& base, const std::string& target, PathStyle style);
