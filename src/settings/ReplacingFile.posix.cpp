#include "ReplacingFile.h"

#include "ConsoleRedirect.h"
#include "Descriptor.posix.h"
#include "TemporaryFile.posix.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct ReplacingFile::Handle {
    Descriptor File;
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
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char* resolved = ::realpath(target.c_str(), nullptr);
        if (resolved == nullptr) {
            Fail(errno);
            return false;
        }
        target_ = resolved;
        std::free(resolved);
    }
    // A new file gets 0666 less the umask; a replaced one keeps its permissions.
    mode_t mode = 0666;
    if (::stat(target_.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            Fail(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
            return false;
        }
        mode = info.st_mode & 07777;
    }
    RemoveStaleTemporaries(target_);
    handle_ = std::make_unique<Handle>();
    handle_->File.Reset(
        CreateTemporaryBeside(target_, TemporaryKind::Replacement, mode, temporary_));
    if (!handle_->File.IsOpen()) {
        const int error = errno;
        temporary_.clear();
        Fail(error);
        return false;
    }
    // The umask may have taken bits that the replaced file had.
    if (mode != 0666)
        (void)::fchmod(handle_->File.Get(), mode);
    return true;
}

bool ReplacingFile::Write(const char* data, std::size_t size) {
    if (!handle_)
        return false;
    while (size > 0) {
        const ssize_t put = ::write(handle_->File.Get(), data, size < SSIZE_MAX ? size : SSIZE_MAX);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            Fail(put < 0 ? errno : ENOSPC);
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
        // The disk starts on what was written at once, so that the flush at the end has
        // little left to wait for.
        ::sync_file_range(handle_->File.Get(), static_cast<off_t>(written_), put,
                          SYNC_FILE_RANGE_WRITE);
        written_ += put;
    }
    return true;
}

bool ReplacingFile::Commit() {
    if (!handle_)
        return false;
    if (::fsync(handle_->File.Get()) != 0 || !handle_->File.Close() ||
        ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Fail(errno);
        return false;
    }
    temporary_.clear();
    handle_.reset();
    // Make the rename itself durable; the new contents are in place either way.
    Descriptor folder(::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        ::fsync(folder.Get());
    return true;
}

void ReplacingFile::Discard() {
    handle_.reset();
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}
