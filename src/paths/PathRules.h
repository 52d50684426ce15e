#pragma once
// How a chosen file name becomes field text: full names, drive parts, relative names.
// One algorithm over two path styles: Windows (backslash, drive letters, \\server\share,
// A-Z compared without case, code page 932 lead bytes) and POSIX ('/', exact, UTF-8).
#include <string>

enum class PathStyle { Windows, Posix };

// The style of the machine the program runs on.
PathStyle HostPathStyle();

// '\\' in the Windows style, '/' in the POSIX style.
char PathSeparator(PathStyle style);

// Whether `byte` starts a double-byte character of code page 932.
bool IsCp932LeadByte(unsigned char byte);

// The folder relative names are formed against; written only by UpdateBaseFolder.
extern std::string BaseFolder;

// BaseFolder := JobFolderPath(folderText): the folder text as typed, a relative one
// joined to StartFolder (and normalised), or EmptyFolderPath() when it is empty; one
// separator appended when its last byte is not one. An empty result (no program
// folder known yet) stays empty, so that chosen names then stay full names.
void UpdateBaseFolder(const std::string& folderText, PathStyle style = HostPathStyle());

// The process's current directory; empty when it cannot be read.
std::string CurrentDirectory();

// The full, normalised form of `name` against the current directory (host style).
// On POSIX "." and ".." are resolved lexically, repeated separators folded, links not
// followed; on Windows the system's full-path function makes it, with the current
// folder of the name's drive. No length limit. An empty name gives an empty text.
std::string ExpandPath(const std::string& name);

// The same against `currentDir`, in `style`. In the Windows style '/' counts as '\\', a
// name such as "D:in.txt" is taken against `currentDir` when that is on drive D and else
// against D:\, and ".." never climbs above a drive's root or a \\server\share prefix.
// A relative name with an empty `currentDir` gives an empty text.
std::string ExpandPath(const std::string& name, PathStyle style, const std::string& currentDir);

// A drive letter with its colon, a \\server\share prefix, or empty (always empty in
// the POSIX style).
std::string DrivePart(const std::string& name, PathStyle style);

// Whether two drive parts or two folder names are the same: in the Windows style only
// A-Z compare without regard to case; in the POSIX style everything compares exactly.
bool SamePathPart(const std::string& a, const std::string& b, PathStyle style);

// The name by which `target` is reached from the folder `base`; `target` unchanged when
// the two lie on different drives (POSIX: when one is absolute and the other is not).
std::string MakeRelativePath(const std::string& base, const std::string& target, PathStyle style);
