// Whole-file reading and replacement on Windows: a new file beside the old one, flushed,
// then put in its place by the system in one step; or, where that would not do, the old
// file rewritten in place.
#include "FileReplace.h"

#include "CompanionFormat.h"
#include "WinHandle.windows.h"
#include "WriterMark.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <windows.h>

// windows.h names ReplaceFileA this way; here the name is the profile layer's own.
#undef ReplaceFile

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// The file's folder with its separator, by character so that a trail byte 0x5C is no
// separator; empty for a bare name (the current folder).
std::string FolderOf(const std::string& path) {
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < path.size(); ++pos) {
        if (IsDBCSLeadByte(static_cast<BYTE>(path[pos])) && pos + 1 < path.size()) {
            ++pos;
            continue;
        }
        if (IsSeparator(path[pos]) || path[pos] == ':')
            end = pos + 1;
    }
    return path.substr(0, end);
}

bool IsRegularFile(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::optional<std::string> ReadOpenedFile(HANDLE file) {
    if (GetFileType(file) != FILE_TYPE_DISK)
        return std::nullopt; // a pipe or a device
    std::string contents;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr))
            return std::nullopt;
        if (got == 0)
            return contents;
        contents.append(buffer, got);
    }
}

bool WriteAll(HANDLE file, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const DWORD piece =
            static_cast<DWORD>(std::min<std::size_t>(contents.size() - done, 1 << 20));
        DWORD put = 0;
        if (!WriteFile(file, contents.data() + done, piece, &put, nullptr) || put == 0)
            return false;
        done += put;
    }
    return true;
}

const char kReplacementEnding[] = ".tmp";
const char kCompanionEnding[] = ".save";

// A new file `prefix` + the writer's mark + "-<n>" + `ending` that did not exist before;
// its path in `path`. The mark lets a later Load or Save tell that its writer is gone.
HANDLE CreateMarked(const std::string& prefix, const char* ending, std::string& path) {
    static LONG counter = 0;
    const std::string marked = prefix + MarkText(ThisWriter()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = marked + std::to_string(InterlockedIncrement(&counter)) + ending;
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// A new file beside `target`: its name followed by "." and the marked ending.
HANDLE CreateTemporaryBeside(const std::string& target, const char* ending, std::string& path) {
    return CreateMarked(target + ".", ending, path);
}

// When `name` is `prefix` + a mark + "-<n>" + `ending`, that mark.
bool IsMarkedName(const std::string& name, const std::string& prefix, const char* ending,
                  WriterMark& mark) {
    const std::string end = ending;
    if (name.size() <= prefix.size() + end.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - end.size(), end.size(), end) != 0)
        return false;
    std::size_t at = prefix.size();
    if (!ReadMark(name, at, mark) || at >= name.size() || name[at] != '-')
        return false;
    const std::size_t digits = at + 1;
    const std::size_t stop = name.size() - end.size();
    return stop > digits && name.find_first_not_of("0123456789", digits) == stop;
}

// The names in `folder` (with its separator) that match `pattern`.
std::vector<std::string> NamesIn(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// The file's number of names (hard links); 1 when the system cannot say.
unsigned long NumberOfNames(const std::string& path) {
    WinHandle file(CreateFileA(path.c_str(), 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.IsOpen() || !GetFileInformationByHandle(file.Get(), &information))
        return 1;
    return information.nNumberOfLinks;
}

bool SetSize(HANDLE file, std::size_t size) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// Rewrites the file through its own name, so that every name of it sees the new contents.
// Its room is reserved first, so that a full disk fails the write before a byte changes.
bool RewriteInPlace(const std::string& target, const std::string& contents) {
    WinHandle file(CreateFileA(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return false;
    LARGE_INTEGER oldSize{};
    if (!GetFileSizeEx(file.Get(), &oldSize))
        return false;
    const std::size_t room = std::max(contents.size(), static_cast<std::size_t>(oldSize.QuadPart));
    if (!SetSize(file.Get(), room))
        return false;
    LARGE_INTEGER start{};
    return SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN) &&
           WriteAll(file.Get(), contents) && SetEndOfFile(file.Get()) &&
           FlushFileBuffers(file.Get()) && file.Close();
}

// The rename route. `cannotCreate` tells the caller that no temporary file could be made
// for lack of rights in the folder.
bool ReplaceByRename(const FileForRewrite& file, const std::string& contents, bool& cannotCreate) {
    std::string temporaryPath;
    WinHandle temporary(CreateTemporaryBeside(file.target, kReplacementEnding, temporaryPath));
    if (!temporary.IsOpen()) {
        cannotCreate = GetLastError() == ERROR_ACCESS_DENIED;
        return false;
    }
    bool written = WriteAll(temporary.Get(), contents) && FlushFileBuffers(temporary.Get());
    written = temporary.Close() && written;
    // ReplaceFile keeps the old file's security; its attributes (hidden, system, archive)
    // are put back as well, since not every system's ReplaceFile carries them over. A new
    // file is moved in.
    const DWORD attributes = GetFileAttributesA(file.target.c_str());
    if (written) {
        written = file.exists ? ReplaceFileA(file.target.c_str(), temporaryPath.c_str(), nullptr,
                                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                              : MoveFileExA(temporaryPath.c_str(), file.target.c_str(),
                                            MOVEFILE_WRITE_THROUGH);
    }
    if (!written) {
        DeleteFileA(temporaryPath.c_str());
        return false;
    }
    if (file.exists && attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesA(file.target.c_str(), attributes);
    return true;
}

struct FileIdentity {
    std::uint64_t Device = 0, FileId = 0;
    bool Exists = false;
};

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity identity;
    WinHandle file(CreateFileA(path.c_str(), 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (file.IsOpen() && GetFileInformationByHandle(file.Get(), &information) &&
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        identity.Device = information.dwVolumeSerialNumber;
        identity.FileId = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
                          information.nFileIndexLow;
        identity.Exists = true;
    }
    return identity;
}

bool Names(const Companion& c, const FileIdentity& file) {
    return file.Exists && c.Device == file.Device && c.FileId == file.FileId;
}

std::string FullPath(const std::string& path) {
    char buffer[MAX_PATH * 2] = {};
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    return length == 0 || length >= sizeof buffer ? std::string() : std::string(buffer, length);
}

std::uint64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return UINT64_MAX;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The user's own folder for companions of files whose folder takes no new file:
// %LOCALAPPDATA%\Velbrask, with its separator; empty when there is none.
std::string StateFolder(bool make) {
    const char* base = std::getenv("LOCALAPPDATA");
    if (base == nullptr || *base == '\0')
        return {};
    const std::string folder = std::string(base) + "\\Velbrask";
    if (make && !CreateDirectoryA(folder.c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
        return {};
    return folder + "\\";
}

// A new companion for `target`: beside it, else (a folder that takes no new file) in the
// state folder.
HANDLE OpenCompanion(const std::string& target, std::string& path) {
    HANDLE file = CreateTemporaryBeside(target, kCompanionEnding, path);
    if (file != INVALID_HANDLE_VALUE)
        return file;
    const std::string folder = StateFolder(true);
    return folder.empty() ? INVALID_HANDLE_VALUE : CreateMarked(folder, kCompanionEnding, path);
}

// Writes the companion whole and flushes it.
bool WriteCompanion(const Companion& companion, std::string& path) {
    WinHandle file(OpenCompanion(companion.Target, path));
    if (!file.IsOpen())
        return false;
    const bool written = WriteAll(file.Get(), CompanionBytes(companion)) &&
                         FlushFileBuffers(file.Get()) && file.Close();
    if (!written)
        DeleteFileA(path.c_str());
    return written;
}

// The in-place route behind a companion, so that a process ended part-way leaves the new
// contents whole in the companion, which the next Load or Save completes.
bool ReplaceInPlace(const FileForRewrite& file, const std::string& contents) {
    const std::string target = FullPath(file.target);
    const FileIdentity identity = IdentityOf(target);
    if (target.empty() || !identity.Exists)
        return false;
    const Companion companion =
        MakeCompanion(target, identity.Device, identity.FileId, SizeOf(target), contents);
    std::string companionPath;
    if (!WriteCompanion(companion, companionPath))
        return RewriteInPlace(file.target, contents);
    if (!RewriteInPlace(file.target, contents)) {
        // A failure leaves the file as it was, its old contents put back when needed;
        // should that fail too, the companion completes the new ones later.
        if (ReadRegularFile(file.target) == file.contents ||
            RewriteInPlace(file.target, file.contents))
            DeleteFileA(companionPath.c_str());
        return false;
    }
    DeleteFileA(companionPath.c_str());
    return true;
}

// The companions in `folder` whose writer is gone, by path: "<name>.<mark>-<n>.save"
// beside a file, "<mark>-<n>.save" in the state folder.
std::vector<std::string> LeftCompanions(const std::string& folder) {
    const std::string ending = kCompanionEnding;
    std::vector<std::string> found;
    for (const std::string& name : NamesIn(folder, "*" + ending)) {
        if (name.size() <= ending.size())
            continue;
        // The mark holds no dot: it starts after the last one before the ending.
        const std::size_t dot = name.rfind('.', name.size() - ending.size() - 1);
        const std::size_t start = dot == std::string::npos ? 0 : dot + 1;
        WriterMark writer;
        if (IsMarkedName(name, name.substr(0, start), kCompanionEnding, writer) &&
            IsWriterGone(writer))
            found.push_back(folder + name);
    }
    return found;
}

// Removes the temporary files of `target` whose writer is gone.
void RemoveLeftTemporaries(const std::string& folder, const std::string& name) {
    const std::string prefix = name + ".";
    for (const std::string& entry : NamesIn(folder, prefix + "*" + kReplacementEnding)) {
        WriterMark writer;
        if (IsMarkedName(entry, prefix, kReplacementEnding, writer) && IsWriterGone(writer))
            DeleteFileA((folder + entry).c_str());
    }
}

} // namespace

std::optional<std::string> ReadRegularFile(const std::string& path) {
    if (path.empty() || !IsRegularFile(GetFileAttributesA(path.c_str())))
        return std::nullopt;
    WinHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return std::nullopt;
    return ReadOpenedFile(file.Get());
}

std::optional<std::uint64_t> RegularFileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        !IsRegularFile(data.dwFileAttributes))
        return std::nullopt;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::optional<FileForRewrite> OpenForRewrite(const std::string& path) {
    if (path.empty() || IsSeparator(path.back()))
        return std::nullopt;
    FileForRewrite file;
    file.target = path;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A new file: its folder must be there.
        const std::string folder = FolderOf(path);
        const DWORD folderAttributes = GetFileAttributesA(folder.empty() ? "." : folder.c_str());
        if (folderAttributes == INVALID_FILE_ATTRIBUTES ||
            (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            return std::nullopt;
        return file;
    }
    if (!IsRegularFile(attributes) || (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return std::nullopt;
    std::optional<std::string> contents = ReadRegularFile(path);
    if (!contents)
        return std::nullopt;
    file.contents = std::move(*contents);
    file.exists = true;
    file.links = NumberOfNames(path);
    return file;
}

bool ReplaceFile(const FileForRewrite& file, const std::string& contents) {
    if (file.exists && file.links > 1)
        return ReplaceInPlace(file, contents);
    bool cannotCreate = false;
    if (ReplaceByRename(file, contents, cannotCreate))
        return true;
    return cannotCreate && file.exists && ReplaceInPlace(file, contents);
}

bool CompleteInterruptedReplacements(const std::string& path) {
    if (path.empty())
        return false;
    const std::string folder = FolderOf(path);
    const std::string name = path.substr(folder.size());
    RemoveLeftTemporaries(folder, name);
    const FileIdentity identity = IdentityOf(path);
    // Beside any name of the folder (a hard-linked file may be loaded through another).
    std::vector<std::string> companions = LeftCompanions(folder);
    const std::string stateFolder = StateFolder(false);
    if (!stateFolder.empty()) {
        for (std::string& companion : LeftCompanions(stateFolder))
            companions.push_back(std::move(companion));
    }
    bool completed = false;
    for (const std::string& companionPath : companions) {
        const std::optional<std::string> bytes = ReadRegularFile(companionPath);
        // A file of that name that is no companion is not ours to remove.
        if (!bytes || !MayBeCompanion(*bytes))
            continue;
        Companion c;
        // Cut short: the rewrite had not begun.
        bool done = !ParseCompanion(*bytes, c);
        if (!done && Names(c, identity)) {
            if (!SizeFitsRewrite(c, SizeOf(path))) {
                done = true; // changed since: that change stays
            } else {
                done = RewriteInPlace(path, c.Contents);
                completed = completed || done;
            }
        } else if (!done) {
            // Another file's: left to its own Load or Save, unless it is gone.
            done = !Names(c, IdentityOf(c.Target));
        }
        if (done)
            DeleteFileA(companionPath.c_str());
    }
    return completed;
}
