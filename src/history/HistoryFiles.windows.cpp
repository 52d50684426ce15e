/*
 * Windows versions of the history's file helpers: making a folder, listing a folder, removing a
 * tree, renaming with or without replacing, reading the local time with its UTC offset, and
 * PrivateFile, a file reached through a Win32 handle. RemoveTree walks down through FolderItems,
 * which reports a directory link as not a folder, so the walk never crosses into a link's target.
 * PrivateFile keeps its handle as an integer, with -1 meaning closed. Create must succeed before
 * Append, WriteAt or ReadAt are used, and each of those names its byte offset explicitly through
 * an OVERLAPPED.
 */
#include "HistoryFiles.h"

#include <windows.h>

#include <cstdio>
#include <ctime>

// Folders and files under %LOCALAPPDATA% lie in the user's own profile, whose permissions
// already keep other users out; they inherit them.
const char HistoryPathSeparator = '\\';

// Returns Made only when this call made the folder and Exists when it was already there; on
// Failed, `problem` gets the path and the Win32 code, such as "C:\x: error 5".
NewFolder MakePrivateFolder(const std::string& path, std::string& problem) {
    if (::CreateDirectoryA(path.c_str(), nullptr))
        return NewFolder::Made;
    // Read at once, before any other call can overwrite the thread's last error.
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS)
        return NewFolder::Exists;
    problem = path + ": error " + std::to_string(error);
    return NewFolder::Failed;
}

// An empty folder and one that cannot be searched both give an empty list.
std::vector<FolderItem> FolderItems(const std::string& folder) {
    std::vector<FolderItem> items;
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return items;
    do {
        const std::string name = found.cFileName;
        // In a do-while, `continue` jumps to the condition, so FindNextFileA still runs and the
        // search moves on.
        if (name == "." || name == "..")
            continue;
        // A directory that is a reparse point (a junction or symlink) is listed as not a folder.
        items.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                                   (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0});
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return items;
}

// Best effort: a missing path returns at once, and failed deletions are ignored.
void RemoveTree(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        // Children go first, because RemoveDirectoryA fails on a folder that is not empty.
        for (const FolderItem& item : FolderItems(path))
            RemoveTree(path + "\\" + item.Name);
        ::RemoveDirectoryA(path.c_str());
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::RemoveDirectoryA(path.c_str()); // a link: only the link goes
    } else {
        ::DeleteFileA(path.c_str());
    }
}

bool RenameAside(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails where `to` exists.
    return ::MoveFileExA(from.c_str(), to.c_str(), 0) != 0;
}

bool RenameReplacing(const std::string& from, const std::string& to) {
    return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// `milliseconds` is UTC since 1970. `iso` is the local time with its offset: at UTC+9, _mkgmtime64
// gives seconds + 32400, so the offset is 540 minutes and the zone is "+09:00".
void LocalTimeNow(std::string& iso, std::int64_t& milliseconds) {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    const std::uint64_t ticks = (std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    // 100 ns ticks since 1601-01-01.
    milliseconds = std::int64_t(ticks / 10000) - std::int64_t(11644473600000LL);
    const __time64_t seconds = milliseconds / 1000;
    std::tm local{};
    _localtime64_s(&local, &seconds);
    // The local time read as if it were UTC, less the time itself: the offset.
    std::tm copy = local;
    const long long offset = static_cast<long long>(_mkgmtime64(&copy) - seconds);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    // The sign is split off first, so that UTC-5:30 gives "-05:30" and not "-05:-30".
    const long long minutes = (offset < 0 ? -offset : offset) / 60;
    char zone[32];
    std::snprintf(zone, sizeof zone, "%c%02lld:%02lld", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    iso = std::string(text) + zone;
}

namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// Splits the offset into 32-bit halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = DWORD(offset & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(offset >> 32);
    return at;
}

} // namespace

PrivateFile::~PrivateFile() {
    Close();
}

// Close comes first, so reusing the object does not leak the old handle. CREATE_NEW fails where
// the path exists, so an existing file is never truncated.
bool PrivateFile::Create(const std::string& path) {
    Close();
    // Shared for reading, so that a listing or the window can read a run as it goes.
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return true;
}

bool PrivateFile::IsOpen() const {
    return handle_ != -1;
}

// Moving the pointer by zero from FILE_END gives the current size, and the write goes there.
bool PrivateFile::Append(const char* data, std::size_t size) {
    LARGE_INTEGER end{};
    if (!::SetFilePointerEx(AsHandle(handle_), end, &end, FILE_END))
        return false;
    return WriteAt(std::uint64_t(end.QuadPart), data, size);
}

bool PrivateFile::WriteAt(std::uint64_t offset, const char* data, std::size_t size) {
    while (size > 0) {
        // A DWORD count limits each call, so the data goes in pieces of at most 1 GiB; 3 GiB takes
        // three writes.
        const DWORD part = DWORD(size < (1u << 30) ? size : (1u << 30));
        OVERLAPPED at = At(offset);
        DWORD written = 0;
        // A write reporting zero bytes returns false, so the loop cannot spin.
        if (!::WriteFile(AsHandle(handle_), data, part, &written, &at) || written == 0)
            return false;
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

bool PrivateFile::ReadAt(std::uint64_t offset, char* data, std::size_t size) {
    while (size > 0) {
        const DWORD part = DWORD(size < (1u << 30) ? size : (1u << 30));
        OVERLAPPED at = At(offset);
        DWORD got = 0;
        // Zero bytes read means end of file, so a read reaching past the end fails, possibly after
        // filling part of `data`.
        if (!::ReadFile(AsHandle(handle_), data, part, &got, &at) || got == 0)
            return false;
        data += got;
        size -= got;
        offset += got;
    }
    return true;
}

// Can be called any number of times; after the first, it does nothing.
void PrivateFile::Close() {
    if (handle_ != -1)
        ::CloseHandle(AsHandle(handle_));
    handle_ = -1;
}
