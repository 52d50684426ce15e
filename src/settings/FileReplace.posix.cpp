#include "FileReplace.h"

#include "Descriptor.posix.h"
#include "ExtendedAttributes.posix.h"
#include "InPlaceReplace.posix.h"
#include "TemporaryFile.posix.h"
#include "WholeReadWrite.posix.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NONBLOCK keeps a FIFO from blocking the open; it does not affect regular files.
std::optional<std::string> ReadOpenedRegularFile(const std::string& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen())
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    std::string contents;
    contents.reserve(static_cast<std::size_t>(info.st_size) + 1);
    if (!ReadAll(fd.Get(), contents))
        return std::nullopt;
    return contents;
}

void FlushFolderOf(const std::string& target) {
    Descriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        ::fsync(folder.Get());
}

// Gives the new file what the old one had: permissions, owner where the process may
// give it, extended attributes where they can be copied.
bool TakeOverAttributes(int fd, const std::string& target, const struct stat& old) {
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
        (void)!::fchown(fd, old.st_uid, old.st_gid);
    // After the owner: a change of owner drops some attributes.
    CopyExtendedAttributes(target, fd);
    // A change of owner clears the set-user and set-group bits; put them back.
    if (old.st_mode & (S_ISUID | S_ISGID))
        (void)::fchmod(fd, old.st_mode & 07777);
    return true;
}

// The rename route. `cannotCreate` tells the caller that no temporary file could be made
// for lack of rights in the folder.
bool ReplaceByRename(const FileForRewrite& file, const std::string& contents, bool& cannotCreate) {
    struct stat old {};
    bool keepAttributes = file.exists && ::stat(file.target.c_str(), &old) == 0;
    // A new file gets 0666 less the umask, as any newly created file does.
    mode_t mode =
        keepAttributes ? static_cast<mode_t>(S_IRUSR | S_IWUSR) : static_cast<mode_t>(0666);

    std::string temporaryPath;
    Descriptor fd(
        CreateTemporaryBeside(file.target, TemporaryKind::Replacement, mode, temporaryPath));
    if (!fd.IsOpen()) {
        cannotCreate = errno == EACCES || errno == EPERM;
        return false;
    }
    bool written = WriteAll(fd.Get(), contents);
    if (written && keepAttributes)
        written = TakeOverAttributes(fd.Get(), file.target, old);
    written = written && ::fsync(fd.Get()) == 0;
    written = fd.Close() && written;
    if (!written || ::rename(temporaryPath.c_str(), file.target.c_str()) != 0) {
        ::unlink(temporaryPath.c_str());
        return false;
    }
    // Make the rename itself durable; the new contents are in place either way.
    FlushFolderOf(file.target);
    return true;
}

} // namespace

std::optional<std::string> ReadRegularFile(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    return ReadOpenedRegularFile(path);
}

std::optional<std::uint64_t> RegularFileSize(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<FileForRewrite> OpenForRewrite(const std::string& path) {
    if (path.empty() || path.back() == '/')
        return std::nullopt;
    FileForRewrite file;
    file.target = path;

    // Replace the file a symbolic link names, not the link itself.
    struct stat linkInfo {};
    if (::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr)
            return std::nullopt;
        file.target = resolved;
        std::free(resolved);
    }

    struct stat info {};
    if (::stat(file.target.c_str(), &info) != 0) {
        if (errno != ENOENT)
            return std::nullopt;
        return file; // a missing file is created; a missing folder fails at the write
    }
    if (!S_ISREG(info.st_mode) || ::access(file.target.c_str(), W_OK) != 0)
        return std::nullopt;
    std::optional<std::string> contents = ReadOpenedRegularFile(file.target);
    if (!contents)
        return std::nullopt;
    file.contents = std::move(*contents);
    file.exists = true;
    file.links = info.st_nlink;
    return file;
}

bool ReplaceFile(const FileForRewrite& file, const std::string& contents) {
    RemoveStaleTemporaries(file.target);
    if (file.exists && file.links > 1)
        return ReplaceInPlace(file, contents);
    bool cannotCreate = false;
    if (ReplaceByRename(file, contents, cannotCreate))
        return true;
    // A folder closed to new files while the file itself may be written.
    return cannotCreate && file.exists && ReplaceInPlace(file, contents);
}
