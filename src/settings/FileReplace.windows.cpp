// Whole-file reading and replacement on Windows: a new file beside the old one, flushed,
// then put in its place by the system in one step; or, where that would not do, the old
// file rewritten in place.
#include "FileReplace.h"

#include <algorithm>
#include <cstdio>
#include <windows.h>

// windows.h names ReplaceFileA this way; here the name is the profile layer's own.
#undef ReplaceFile

namespace {

// Closes a handle on every way out.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (IsOpen())
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    // Closes now, reporting whether the close succeeded.
    bool Close() {
        HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

  private:
    HANDLE handle_;
};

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

// A new file beside `target` that did not exist before; its path in `temporaryPath`.
HANDLE CreateTemporaryBeside(const std::string& target, std::string& temporaryPath) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".%lu-%u-%lu.tmp", GetCurrentProcessId(), ++counter,
                      GetTickCount());
        temporaryPath = target + suffix;
        HANDLE file = CreateFileA(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// The file's number of names (hard links); 1 when the system cannot say.
unsigned long NumberOfNames(const std::string& path) {
    Handle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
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
    Handle file(CreateFileA(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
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
    Handle temporary(CreateTemporaryBeside(file.target, temporaryPath));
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

} // namespace

std::optional<std::string> ReadRegularFile(const std::string& path) {
    if (path.empty() || !IsRegularFile(GetFileAttributesA(path.c_str())))
        return std::nullopt;
    Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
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
        return RewriteInPlace(file.target, contents);
    bool cannotCreate = false;
    if (ReplaceByRename(file, contents, cannotCreate))
        return true;
    return cannotCreate && file.exists && RewriteInPlace(file.target, contents);
}

bool CompleteInterruptedReplacements(const std::string&) {
    return false;
}
