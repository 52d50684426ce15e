#include "FileReplace.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting whether the close (and any delayed write error) succeeded.
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool ReadAll(int fd, std::string& contents) {
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        contents.append(buffer, static_cast<std::size_t>(got));
    }
}

bool WriteAll(int fd, const std::string& contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        ssize_t put = ::write(fd, contents.data() + done, contents.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// O_NONBLOCK keeps a FIFO from blocking the open; it does not affect regular files.
std::optional<std::string> ReadOpenedRegularFile(const std::string& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    std::string contents;
    if (!ReadAll(fd.get(), contents))
        return std::nullopt;
    return contents;
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens a new, unique file beside `target` (same folder, so the rename stays on one
// file system), named after the target but short enough for any file system.
int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& temporaryPath) {
    static unsigned counter = 0;
    std::string stem = FolderOf(target) + "/." + NameOf(target).substr(0, 100) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, "%ld-%u-%lx.tmp", static_cast<long>(::getpid()),
                      ++counter, static_cast<unsigned long>(now.tv_nsec));
        temporaryPath = stem + suffix;
        int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

std::optional<std::string> ReadRegularFile(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    return ReadOpenedRegularFile(path);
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
    return file;
}

bool ReplaceFileAtomically(const FileForRewrite& file, const std::string& contents) {
    struct stat old {};
    bool keepMode = file.exists && ::stat(file.target.c_str(), &old) == 0;
    // A new file gets 0666 less the umask, as any newly created file does.
    mode_t mode = keepMode ? static_cast<mode_t>(S_IRUSR | S_IWUSR) : static_cast<mode_t>(0666);

    std::string temporaryPath;
    Descriptor fd(CreateTemporaryBeside(file.target, mode, temporaryPath));
    if (fd.get() < 0)
        return false;

    bool written = WriteAll(fd.get(), contents);
    if (written && keepMode) {
        written = ::fchmod(fd.get(), old.st_mode & 07777) == 0;
        // Ownership can only be kept where the process may give it; not a failure.
        if (written && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
            (void)!::fchown(fd.get(), old.st_uid, old.st_gid);
    }
    written = written && ::fsync(fd.get()) == 0;
    written = fd.close() && written;
    if (!written || ::rename(temporaryPath.c_str(), file.target.c_str()) != 0) {
        ::unlink(temporaryPath.c_str());
        return false;
    }

    // Make the rename itself durable; the new contents are in place either way.
    Descriptor folder(::open(FolderOf(file.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
    return true;
}
