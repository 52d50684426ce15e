#include "ReplacingFile.h"

#include "ConsoleRedirect.h"
#include "Descriptor.posix.h"
#include "TemporaryFile.posix.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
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

namespace {

// Bytes the system copies in one call, and the buffer of the reads where it will not copy.
constexpr std::size_t kCopyPiece = std::size_t(1) << 20;

// Whether copy_file_range refused these files as such (not a failure of the files): the
// file systems cannot copy between them, or the system lacks the call.
bool SystemCopyRefused(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

} // namespace

// Every byte goes at written_, the new file's end, by whichever call put it there: the
// system's copy does not move the file's position, so no call relies on it.
bool ReplacingFile::Write(const char* data, std::size_t size) {
    if (!handle_)
        return false;
    while (size > 0) {
        const ssize_t put = ::pwrite(handle_->File.Get(), data, size < SSIZE_MAX ? size : SSIZE_MAX,
                                     static_cast<off_t>(written_));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            Fail(put < 0 ? errno : ENOSPC);
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
        Added(put);
    }
    return true;
}

bool ReplacingFile::CopyFrom(int source, unsigned long long offset, std::size_t size) {
    if (!handle_)
        return false;
    while (size > 0 && !systemCopyRefused_) {
        loff_t from = static_cast<loff_t>(offset);
        loff_t to = static_cast<loff_t>(written_);
        const ssize_t put = ::copy_file_range(source, &from, handle_->File.Get(), &to,
                                              size < kCopyPiece ? size : kCopyPiece, 0);
        if (put < 0 && errno == EINTR)
            continue;
        // Nothing copied from a file that holds the bytes: some file systems copy nothing
        // rather than refuse; the reads below tell whether the source really ends here.
        if ((put < 0 && SystemCopyRefused(errno)) || put == 0) {
            systemCopyRefused_ = true;
            break;
        }
        if (put < 0) {
            Fail(errno);
            return false;
        }
        offset += static_cast<unsigned long long>(put);
        size -= static_cast<std::size_t>(put);
        Added(put);
    }
    std::string block(size < kCopyPiece ? size : kCopyPiece, '\0');
    while (size > 0) {
        const std::size_t take = size < block.size() ? size : block.size();
        const ssize_t got = ::pread(source, block.data(), take, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // The source is the caller's file, which holds these bytes: ending short is a fault.
            Fail(got < 0 ? errno : EIO);
            return false;
        }
        if (!Write(block.data(), static_cast<std::size_t>(got)))
            return false;
        offset += static_cast<unsigned long long>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

void ReplacingFile::Added(long long bytes) {
    // The disk starts on what was written at once, so that the flush at the end has
    // little left to wait for.
    ::sync_file_range(handle_->File.Get(), static_cast<off_t>(written_), bytes,
                      SYNC_FILE_RANGE_WRITE);
    written_ += bytes;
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
