// Whole-file reading and atomic replacement on Windows: a new file beside the old one,
// flushed, then put in its place by the system in one step.
#include "FileReplace.h"

#include <algorithm>
#include <cstdio>
#include <windows.h>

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
    return file;
}

bool ReplaceFileAtomically(const FileForRewrite& file, const std::string& contents) {
    std::string temporaryPath;
    Handle temporary(CreateTemporaryBeside(file.target, temporaryPath));
    if (!temporary.IsOpen())
        return false;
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
