// velbrask-run's output streams on Windows: written through the system's handles, so
// bytes pass unchanged (no text mode turning LF into CR LF). A write to a pipe waits
// until the reader takes the bytes; the system offers no way to give up on it from here,
// so a stop that comes meanwhile is acted on once it returns.
#include "OutputStream.h"

#include "Translate.h"

#include <io.h>
#include <windows.h>

namespace {

// The system's text for an error code, in the ANSI code page, without its line break.
std::string SystemErrorText(DWORD code) {
    char buffer[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, length);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.pop_back();
    return text;
}

} // namespace

void OutputStream::Write(const char* data, std::size_t size) {
    Put(data, size);
}

void OutputStream::Finish() {}

void OutputStream::Put(const char* data, std::size_t size) {
    HANDLE output = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
    while (size > 0 && error_ == 0) {
        const DWORD piece = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
        DWORD put = 0;
        if (!WriteFile(output, data, piece, &put, nullptr)) {
            // ERROR_NO_DATA or ERROR_BROKEN_PIPE: the reader has gone.
            const DWORD code = GetLastError();
            error_ = static_cast<int>(code != 0 ? code : ERROR_WRITE_FAULT);
            return;
        }
        data += put;
        size -= put;
    }
}

std::string OutputStream::ErrorText() const {
    return name_ + ": " + SystemErrorText(static_cast<DWORD>(error_));
}

void WriteAllTo(int fd, const std::string& text) {
    OutputStream stream(fd, "");
    stream.Write(text.data(), text.size());
}
