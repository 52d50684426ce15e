// The field histories' files on Linux: readable by the user alone.
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

std::string JoinStatePath(const std::string& folder, const std::string& name) {
    return folder + "/" + name;
}

bool MakePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0)
        return true;
    struct stat info {};
    return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A missing file is made empty with mode 0600, which a replacement of it keeps.
bool MakePrivateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        return ::close(fd) == 0;
    return errno == EEXIST;
}

bool RemoveStateFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}
