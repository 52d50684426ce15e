/*
 * Provides POSIX file-system helpers for the history: owner-only folders, listing, recursive
 * removal and two kinds of rename. It also makes local time stamps with their zone. PrivateFile is
 * an owner-only file, made only where nothing exists, and written and read by offset.
 */
#include "HistoryFiles.h"
#include "WholeReadWrite.posix.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

const char HistoryPathSeparator = '/';

// Made with mode 0700. Anything already at the path counts as Exists; any other failure puts the
// path and the system's message in `problem`.
NewFolder MakePrivateFolder(const std::string& path, std::string& problem) {
    if (::mkdir(path.c_str(), 0700) == 0)
        return NewFolder::Made;
    if (errno == EEXIST)
        return NewFolder::Exists;
    problem = path + ": " + std::strerror(errno);
    return NewFolder::Failed;
}

// A folder that cannot be opened yields an empty list. When the entry type is unknown, lstat
// decides, so a link to a folder counts as not a folder.
std::vector<FolderItem> FolderItems(const std::string& folder) {
    std::vector<FolderItem> items;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return items;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder = ::lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        items.push_back({name, isFolder});
    }
    ::closedir(dir);
    return items;
}

// lstat removes a link itself rather than following it. Contents go first so the folder is empty
// for rmdir, and failures are ignored.
void RemoveTree(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode)) {
        for (const FolderItem& item : FolderItems(path))
            RemoveTree(path + "/" + item.Name);
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
}

bool RenameAside(const std::string& from, const std::string& to) {
    // A plain rename would put a folder over an empty one of that name.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS means the flag or call is unsupported here; any other error, such as an
    // existing target, is a real refusal.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // The file system cannot refuse the replacement: a link is made only where nothing is.
    struct stat info {};
    return ::lstat(to.c_str(), &info) != 0 && errno == ENOENT &&
           ::rename(from.c_str(), to.c_str()) == 0;
}

// rename puts `from` over an existing `to` in one step.
bool RenameReplacing(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void LocalTimeNow(std::string& iso, std::int64_t& milliseconds) {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    // Milliseconds since the epoch, while `iso` shows the same second in local time.
    milliseconds = std::int64_t(now.tv_sec) * 1000 + now.tv_usec / 1000;
    std::tm local{};
    const std::time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    const long offset = local.tm_gmtoff;
    // An offset of 19800 seconds gives 330 minutes and "+05:30"; an offset of -3600 gives
    // "-01:00".
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    char zone[32];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    iso = std::string(text) + zone;
}

PrivateFile::~PrivateFile() {
    Close();
}

bool PrivateFile::Create(const std::string& path) {
    Close();
    // O_EXCL makes this fail when the path exists; mode 0600 keeps the file to its owner.
    handle_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return handle_ >= 0;
}

bool PrivateFile::IsOpen() const {
    return handle_ >= 0;
}

bool PrivateFile::Append(const char* data, std::size_t size) {
    return WriteAll(int(handle_), data, size);
}

bool PrivateFile::WriteAt(std::uint64_t offset, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::pwrite(int(handle_), data, size, off_t(offset));
        if (written < 0 && errno == EINTR)
            continue;
        // A write of nothing counts as failure, or the loop would never end.
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
        offset += std::uint64_t(written);
    }
    return true;
}

bool PrivateFile::ReadAt(std::uint64_t offset, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::pread(int(handle_), data, size, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 means the file ended before `size` bytes, which counts as failure.
        if (got <= 0)
            return false;
        data += got;
        size -= std::size_t(got);
        offset += std::uint64_t(got);
    }
    return true;
}

void PrivateFile::Close() {
    if (handle_ >= 0)
        ::close(int(handle_));
    // Reset so that Close may be called again, as the destructor and Create do.
    handle_ = -1;
}
