// velbrask-run's own standard streams on Windows, read and written through the system's
// handles: bytes pass unchanged, without the C runtime's text mode (LF to CR LF, 0x1A as
// the end of the input).
#include "StandardStreams.h"

#include <io.h>
#include <windows.h>

namespace {

HANDLE SystemHandle(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The system's text for an error code, in the ANSI code page, without its line break.
std::string SystemErrorText(DWORD code) {
    char buffer[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, length);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

} // namespace

std::string ReadStandardInput() {
    std::string text;
    HANDLE input = SystemHandle(0);
    // A console (someone typing) gives no input, nor does a missing handle.
    if (input == INVALID_HANDLE_VALUE || GetFileType(input) == FILE_TYPE_CHAR)
        return text;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(input, buffer, sizeof buffer, &got, nullptr) || got == 0)
            return text;
        text.append(buffer, got);
    }
}

void WriteAllTo(int fd, const char* data, std::size_t size) {
    HANDLE output = SystemHandle(fd);
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
        DWORD put = 0;
        if (!WriteFile(output, data, piece, &put, nullptr) || put == 0)
            return;
        data += put;
        size -= put;
    }
}

void WriteAllTo(int fd, const std::string& text) {
    WriteAllTo(fd, text.data(), text.size());
}

std::string JobFileProblem(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return SystemErrorText(GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return "is a folder";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return SystemErrorText(GetLastError());
    const bool regular = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return regular ? std::string() : "not a regular file";
}
