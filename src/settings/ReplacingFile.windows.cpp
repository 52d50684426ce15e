/*
 * Windows side of ReplacingFile: Open creates an exclusive new file next to the target, and Write
 * appends to it in pieces. Commit flushes and closes the new file, then swaps it in with
 * ReplaceFileA over an existing target or with a write-through move for a new one. Any failure
 * records the system's message through Fail, which also deletes the new file and clears the handle
 * and the temporary name together.
 */
#include "ReplacingFile.h"

#include "ConsoleRedirect.h"
#include "WinHandle.windows.h"
#include "WriterMark.h"

#include <windows.h>

// windows.h names ReplaceFileA this way.
#undef ReplaceFile

namespace {

// A new file beside `target`: its name + "." + the writer's mark + "-<n>.tmp", as a
// settings file's replacement is named, so that a later Save of that name removes it
// once its writer is gone.
HANDLE CreateTemporaryBeside(const std::string& target, std::string& path) {
    static LONG counter = 0;
    const std::string marked = target + "." + MarkText(ThisWriter()) + "-";
    // Each attempt takes a fresh number from a counter shared by every call in the process.
    // CREATE_NEW never opens a file that is already there, so a taken name only costs one attempt.
    // After 100 taken names the last error is ERROR_FILE_EXISTS.
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = marked + std::to_string(InterlockedIncrement(&counter)) + ".tmp";
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        // Any failure other than a taken name ends the search and leaves its error for the caller.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

struct ReplacingFile::Handle {
    WinHandle File;
};

ReplacingFile::ReplacingFile() = default;

ReplacingFile::~ReplacingFile() {
    Discard();
}

void ReplacingFile::Fail(int errorCode) {
    error_ = OSErrorMessage(errorCode);
    Discard();
}

bool ReplacingFile::Open(const std::string& target) {
    Discard();
    error_.clear();
    target_ = target;
    const DWORD attributes = GetFileAttributesA(target.c_str());
    // A missing target is allowed and becomes a new file. Only folders and devices are turned
    // away.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        Fail(ERROR_ACCESS_DENIED);
        return false;
    }
    handle_ = std::make_unique<Handle>();
    handle_->File.Reset(CreateTemporaryBeside(target_, temporary_));
    if (!handle_->File.IsOpen()) {
        const DWORD error = GetLastError();
        temporary_.clear();
        Fail(static_cast<int>(error));
        return false;
    }
    return true;
}

bool ReplacingFile::Write(const char* data, std::size_t size) {
    if (!handle_)
        return false;
    while (size > 0) {
        // Pieces of at most 2^30 bytes fit a DWORD. 3 GiB goes as three writes when each piece is
        // taken whole, and a short write leaves the rest for the next turn.
        const DWORD piece = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
        DWORD put = 0;
        if (!WriteFile(handle_->File.Get(), data, piece, &put, nullptr) || put == 0) {
            const DWORD error = GetLastError();
            // A write that takes nothing and sets no error code is reported as a full disk.
            Fail(static_cast<int>(error == 0 ? ERROR_DISK_FULL : error));
            return false;
        }
        data += put;
        size -= put;
    }
    return true;
}

bool ReplacingFile::Commit() {
    if (!handle_)
        return false;
    bool done = FlushFileBuffers(handle_->File.Get()) && handle_->File.Close();
    // The system's replace keeps the old file's security and attributes; a new file is
    // moved in.
    const bool exists = GetFileAttributesA(target_.c_str()) != INVALID_FILE_ATTRIBUTES;
    done =
        done && (exists ? ReplaceFileA(target_.c_str(), temporary_.c_str(), nullptr,
                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                        : MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH));
    if (!done) {
        Fail(static_cast<int>(GetLastError()));
        return false;
    }
    temporary_.clear();
    handle_.reset();
    return true;
}

void ReplacingFile::Discard() {
    handle_.reset();
    if (!temporary_.empty())
        DeleteFileA(temporary_.c_str());
    temporary_.clear();
}
