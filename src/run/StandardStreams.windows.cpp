// velbrask-run's standard input and job file on Windows, looked at through the system's
// handles.
#include "StandardStreams.h"

#include "Translate.h"

#include <fcntl.h>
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

int StreamableInput() {
    HANDLE input = SystemHandle(0);
    // A console (someone typing) is not the job's input, nor is a missing handle.
    if (input == INVALID_HANDLE_VALUE || input == nullptr || GetFileType(input) == FILE_TYPE_CHAR)
        return -1;
    return 0;
}

std::string JobFileProblem(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return SystemErrorText(GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return VT_("フォルダです");
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return SystemErrorText(GetLastError());
    const bool regular = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return regular ? std::string() : VT_("通常のファイルではありません");
}

ClosedStandardDescriptors HoldStandardDescriptors() {
    return {}; // the console's handles are looked at where they are used
}

int ForegroundTerminal() {
    return -1; // the job shares the console already
}

int OpenInputFile(const std::string& path) {
    // Not inherited: the job's input reaches it through the runner's own pipe.
    return _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

void CloseInputFile(int fd) {
    _close(fd);
}
