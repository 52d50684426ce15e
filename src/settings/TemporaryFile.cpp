/*
 * Creates a temporary file in a target's folder and recognises old ones later. Names are "." + the
 * target's name + "." + pid-counter-nanoseconds ".tmp". Stem is shared by CreateTemporaryBeside
 * and IsTemporaryNameFor so the two agree on the pattern, and RemoveStaleTemporaries relies on
 * that check to delete only files the creator could have made.
 */
#include "TemporaryFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "." + the target's name, short enough for any file system, + ".".
std::string Stem(const std::string& target) {
    // The cut is by bytes, at most 100 of the name.
    return "." + NameOf(target).substr(0, 100) + ".";
}

// Skips one or more bytes of `digits`; false when there is none.
bool SkipDigits(const std::string& text, std::size_t& at, const char* digits) {
    const std::size_t start = at;
    // strchr also matches the terminating NUL, so a NUL byte in text must be refused separately.
    while (at < text.size() && std::strchr(digits, text[at]) != nullptr && text[at] != '\0')
        ++at;
    return at > start;
}

bool Skip(const std::string& text, std::size_t& at, const std::string& expected) {
    if (text.compare(at, expected.size(), expected) != 0)
        return false;
    at += expected.size();
    return true;
}

} // namespace

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& temporaryPath) {
    // The counter keeps names made by one process apart even when the clock reading repeats.
    static unsigned counter = 0;
    const std::string stem = FolderOf(target) + "/" + Stem(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, "%ld-%u-%lx.tmp", static_cast<long>(::getpid()),
                      ++counter, static_cast<unsigned long>(now.tv_nsec));
        temporaryPath = stem + suffix;
        // O_EXCL makes creation fail with EEXIST when the name is taken; only then is another name
        // tried. Any other failure returns -1 with errno set.
        int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool IsTemporaryNameFor(const std::string& target, const std::string& entryName) {
    std::size_t at = 0;
    // The check mirrors the snprintf format: decimal pid, decimal counter, then lower-case hex
    // (what %lx prints), with nothing after ".tmp".
    return Skip(entryName, at, Stem(target)) && SkipDigits(entryName, at, "0123456789") &&
           Skip(entryName, at, "-") && SkipDigits(entryName, at, "0123456789") &&
           Skip(entryName, at, "-") && SkipDigits(entryName, at, "0123456789abcdef") &&
           Skip(entryName, at, ".tmp") && at == entryName.size();
}

void RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = FolderOf(target);
    std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), ::closedir);
    if (!entries)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(entries.get())) {
        const std::string name = entry->d_name;
        if (!IsTemporaryNameFor(target, name))
            continue;
        struct stat info {};
        const std::string path = folder + "/" + name;
        // Only regular files, never what a symbolic link of that name points to.
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            now - info.st_mtime > kStaleTemporaryAgeSeconds)
            ::unlink(path.c_str());
    }
}
