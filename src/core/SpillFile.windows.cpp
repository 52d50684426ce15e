#include "SpillFile.h"

#include "ConsoleRedirect.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

HANDLE SystemHandle(int descriptor) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

// A new, unique file in the system's temporary folder, that the system deletes once its
// last handle is closed, even when the program is ended by force.
HANDLE CreateDeletedOnClose(std::string& folderPath, DWORD& error) {
    char folder[MAX_PATH + 1] = {};
    char name[MAX_PATH + 1] = {};
    if (GetTempPathA(sizeof folder, folder) == 0 || GetTempFileNameA(folder, "vbo", 0, name) == 0) {
        error = GetLastError();
        return INVALID_HANDLE_VALUE;
    }
    folderPath = folder;
    // GetTempFileNameA made the file to reserve its name; it is opened again to be
    // deleted on close, and removed at once should that fail.
    HANDLE file =
        CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        DeleteFileA(name);
    }
    return file;
}

} // namespace

SpillFile::~SpillFile() {
    if (descriptor_ >= 0)
        _close(descriptor_);
}

bool SpillFile::Open(std::string& error) {
    DWORD code = 0;
    HANDLE file = CreateDeletedOnClose(folder_, code);
    if (file == INVALID_HANDLE_VALUE) {
        error = OSErrorMessage(static_cast<int>(code));
        return false;
    }
    // Kept as a descriptor like everywhere else; the handle is reached through it.
    descriptor_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (descriptor_ < 0) {
        CloseHandle(file);
        error = OSErrorMessage(0);
        return false;
    }
    return true;
}

bool SpillFile::OpenExisting(const std::string& path, std::uint64_t& size, std::string& error) {
    // Shared for deletion: removing the run it belongs to must not wait for this view.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER length{};
    if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &length)) {
        error = OSErrorMessage(static_cast<int>(GetLastError()));
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        return false;
    }
    descriptor_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY | _O_RDONLY);
    if (descriptor_ < 0) {
        CloseHandle(file);
        error = OSErrorMessage(0);
        return false;
    }
    folder_ = path.substr(0, path.find_last_of("\\/"));
    size = static_cast<std::uint64_t>(length.QuadPart);
    return true;
}

std::size_t SpillFile::Write(const char* data, std::size_t size, std::string& error) {
    HANDLE file = SystemHandle(descriptor_);
    std::size_t written = 0;
    while (written < size) {
        const DWORD piece =
            static_cast<DWORD>(size - written < (1u << 30) ? size - written : (1u << 30));
        // Always at the end: bytes are only ever added there.
        OVERLAPPED at{};
        at.Offset = 0xFFFFFFFF;
        at.OffsetHigh = 0xFFFFFFFF;
        DWORD put = 0;
        if (!WriteFile(file, data + written, piece, &put, &at) || put == 0) {
            const DWORD code = GetLastError();
            error = OSErrorMessage(static_cast<int>(code != 0 ? code : ERROR_DISK_FULL));
            break;
        }
        written += put;
    }
    return written;
}

bool SpillFile::ReadAt(std::size_t offset, std::size_t size, char* out, std::string& error) const {
    HANDLE file = SystemHandle(descriptor_);
    std::size_t done = 0;
    while (done < size) {
        const std::size_t from = offset + done;
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(from & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(from) >> 32);
        const DWORD piece = static_cast<DWORD>(size - done < (1u << 30) ? size - done : (1u << 30));
        DWORD got = 0;
        const BOOL read = ReadFile(file, out + done, piece, &got, &at);
        if (!read || got == 0) {
            // Only this file writes it, and only at its end: ending short is a fault too.
            const DWORD code = read ? ERROR_HANDLE_EOF : GetLastError();
            error = OSErrorMessage(static_cast<int>(code));
            return false;
        }
        done += got;
    }
    return true;
}

bool SpillFile::FreeSpace(std::uint64_t& available, std::uint64_t& total) const {
    ULARGE_INTEGER forCaller{}, whole{}, free{};
    if (!GetDiskFreeSpaceExA(folder_.c_str(), &forCaller, &whole, &free))
        return false;
    available = forCaller.QuadPart;
    total = whole.QuadPart;
    return true;
}
