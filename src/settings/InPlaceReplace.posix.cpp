#include "InPlaceReplace.posix.h"

#include "CompanionFormat.h"
#include "Descriptor.posix.h"
#include "TemporaryFile.posix.h"
#include "UserStateFolder.h"
#include "WholeReadWrite.posix.h"

#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void FlushFolder(const std::string& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen())
        ::fsync(fd.Get());
}

// Opens a new companion for `target`: beside it, else (a folder that takes no new file)
// in the user's state folder. `folder` receives the folder it is in.
int OpenCompanion(const std::string& target, std::string& path, std::string& folder) {
    folder = FolderOf(target);
    int fd = CreateTemporaryBeside(target, TemporaryKind::Companion, S_IRUSR | S_IWUSR, path);
    if (fd >= 0)
        return fd;
    folder = UserStateFolder();
    return folder.empty() ? -1 : CreateCompanionIn(folder, path);
}

// Writes the companion durably: its bytes and then its name. Its path in `path`.
bool WriteCompanion(const Companion& companion, std::string& path) {
    std::string folder;
    Descriptor fd(OpenCompanion(companion.Target, path, folder));
    if (!fd.IsOpen())
        return false;
    const bool written = WriteAll(fd.Get(), CompanionBytes(companion)) && ::fsync(fd.Get()) == 0;
    if (!(fd.Close() && written)) {
        ::unlink(path.c_str());
        return false;
    }
    FlushFolder(folder);
    return true;
}

// Gives the file at `target` exactly `contents`. The room for a longer text is reserved
// before a byte is overwritten, so a full disk or a size limit fails while the old
// contents are still whole.
bool RewriteInPlace(const std::string& target, const std::string& contents) {
    Descriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd.IsOpen() || ::fstat(fd.Get(), &info) != 0)
        return false;
    const off_t oldSize = info.st_size;
    const off_t newSize = static_cast<off_t>(contents.size());
    if (newSize > oldSize && ::posix_fallocate(fd.Get(), 0, newSize) != 0) {
        (void)!::ftruncate(fd.Get(), oldSize);
        return false;
    }
    bool written = WriteAll(fd.Get(), contents) && ::ftruncate(fd.Get(), newSize) == 0;
    written = written && ::fsync(fd.Get()) == 0;
    return fd.Close() && written;
}

std::string AbsolutePath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return {};
    std::string absolute = resolved;
    std::free(resolved);
    return absolute;
}

} // namespace

bool ReplaceInPlace(const FileForRewrite& file, const std::string& contents) {
    struct stat info {};
    const std::string target = AbsolutePath(file.target);
    if (target.empty() || ::stat(target.c_str(), &info) != 0)
        return false;
    const Companion companion = MakeCompanion(target, static_cast<std::uint64_t>(info.st_dev),
                                              static_cast<std::uint64_t>(info.st_ino),
                                              static_cast<std::uint64_t>(info.st_size), contents);
    std::string companionPath;
    if (!WriteCompanion(companion, companionPath))
        return RewriteInPlace(file.target, contents);
    if (!RewriteInPlace(file.target, contents)) {
        // A failure leaves the file as it was: mostly no byte has changed (the room is
        // reserved first), else the old contents are put back. Should even that fail, the
        // companion stays and a later Load or Save completes the new contents.
        if (ReadRegularFile(file.target) == file.contents ||
            RewriteInPlace(file.target, file.contents))
            ::unlink(companionPath.c_str());
        return false;
    }
    ::unlink(companionPath.c_str());
    return true;
}

namespace {

struct FileIdentity {
    std::uint64_t Device = 0, Inode = 0;
    bool Exists = false;
};

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity identity;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        identity.Device = static_cast<std::uint64_t>(info.st_dev);
        identity.Inode = static_cast<std::uint64_t>(info.st_ino);
        identity.Exists = true;
    }
    return identity;
}

bool Names(const Companion& c, const FileIdentity& file) {
    return file.Exists && c.Device == file.Device && c.FileId == file.Inode;
}

// The companions in `folder` whose writer is gone: regular files of this user's (a file
// planted by someone else is never written into the target).
std::vector<std::string> LeftCompanions(const std::string& folder) {
    std::vector<std::string> found;
    std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), ::closedir);
    if (!entries)
        return found;
    while (const dirent* entry = ::readdir(entries.get())) {
        TemporaryName name;
        if (!IsCompanionName(entry->d_name, name) || !IsWriterGone(name.Writer))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid())
            found.push_back(path);
    }
    return found;
}

// Completes the rewrite that `c` records when its target still is the file the writer
// was rewriting: a size the rewrite can leave (the old, the new, or the room reserved for
// it). Any other size means the file was changed since, and that change stays.
enum class Settled { Completed, Dropped, Failed };
Settled Complete(const Companion& c, const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0)
        return Settled::Dropped;
    if (!SizeFitsRewrite(c, static_cast<std::uint64_t>(info.st_size)))
        return Settled::Dropped;
    return RewriteInPlace(target, c.Contents) ? Settled::Completed : Settled::Failed;
}

} // namespace

bool CompleteInterruptedReplacements(const std::string& path) {
    if (path.empty())
        return false;
    // The file a symbolic link names, as a replacement takes it.
    struct stat linkInfo {};
    const bool isLink = ::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode);
    const std::string target = isLink ? AbsolutePath(path) : path;
    if (target.empty())
        return false;
    RemoveStaleTemporaries(target);
    const FileIdentity identity = IdentityOf(target);
    std::vector<std::string> companions = LeftCompanions(FolderOf(target));
    const std::string stateFolder = UserStateFolder();
    if (!stateFolder.empty()) {
        for (std::string& companion : LeftCompanions(stateFolder))
            companions.push_back(std::move(companion));
    }
    bool completed = false;
    for (const std::string& companionPath : companions) {
        Companion c;
        const std::optional<std::string> bytes = ReadRegularFile(companionPath);
        // A file of that name that is no companion is not ours to remove.
        if (!bytes || !MayBeCompanion(*bytes))
            continue;
        // Cut short: the rewrite had not begun.
        bool done = !ParseCompanion(*bytes, c);
        if (!done && Names(c, identity)) {
            const Settled settled = Complete(c, target);
            completed = completed || settled == Settled::Completed;
            done = settled != Settled::Failed;
        } else if (!done) {
            // Another file's: left to that file's own Load or Save, unless the file it
            // names is no longer there.
            done = !Names(c, IdentityOf(c.Target));
        }
        if (done)
            ::unlink(companionPath.c_str());
    }
    return completed;
}
