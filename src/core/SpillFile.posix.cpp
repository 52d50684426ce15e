#include "SpillFile.h"

#include "ConsoleRedirect.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

} // namespace

SpillFile::~SpillFile() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool SpillFile::Open(std::string& error) {
    const std::string folder = TemporaryFolder();
    folder_ = folder;
    // A file without a name where the file system offers it, else one named and
    // unlinked at once: either way nothing is left behind, whatever ends the program.
    descriptor_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor_ < 0) {
        std::string name = folder + "/velbrask-output-XXXXXX";
        descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (descriptor_ >= 0)
            ::unlink(name.c_str());
    }
    if (descriptor_ < 0) {
        error = OSErrorMessage(errno);
        return false;
    }
    return true;
}

std::size_t SpillFile::Write(const char* data, std::size_t size, std::string& error) {
    std::size_t written = 0;
    while (written < size) {
        const ssize_t result = ::write(descriptor_, data + written, size - written);
        if (result > 0) {
            written += static_cast<std::size_t>(result);
        } else if (result < 0 && errno == EINTR) {
            continue;
        } else {
            // A write that takes nothing without an error number: the disk is full.
            error = OSErrorMessage(result < 0 ? errno : ENOSPC);
            break;
        }
    }
    return written;
}

bool SpillFile::OpenExisting(const std::string& path, std::uint64_t& size, std::string& error) {
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat facts {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &facts) != 0) {
        error = OSErrorMessage(errno);
        return false;
    }
    folder_ = path.substr(0, path.find_last_of('/'));
    size = static_cast<std::uint64_t>(facts.st_size);
    return true;
}

bool SpillFile::ReadAt(std::size_t offset, std::size_t size, char* out, std::string& error) const {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t result =
            ::pread(descriptor_, out + done, size - done, static_cast<off_t>(offset + done));
        if (result > 0) {
            done += static_cast<std::size_t>(result);
        } else if (!(result < 0 && errno == EINTR)) {
            // Only this file writes it, and only at its end: ending short is a fault too.
            error = OSErrorMessage(result < 0 ? errno : EIO);
            return false;
        }
    }
    return true;
}

bool SpillFile::FreeSpace(std::uint64_t& available, std::uint64_t& total) const {
    struct statvfs info {};
    if (::fstatvfs(descriptor_, &info) != 0)
        return false;
    available = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
    total = static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize;
    return true;
}
