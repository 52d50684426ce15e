/*
 * Names, creates and recognises the temporary files of a replacement and the companion files of an
 * in-place rewrite. Each name is a stem from the target's name, then the writer's mark, then a
 * per-process counter, then ".tmp" or ".save". CreateUnique builds these names, and the Skip
 * helpers with ReadMarkedEnding parse them back so that entries in a folder can be matched to
 * their target and writer. Stale temporaries are judged by whether their writer is gone; the
 * earlier "<pid>-<n>-<hex>.tmp" names carry no start time, so those are judged by their age.
 */
#include "TemporaryFile.posix.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "." + the target's name, short enough for any file system, + ".".
std::string Stem(const std::string& target) {
    // Example: target "/home/u/app.ini" gives ".app.ini."; a longer name keeps only its first 100
    // bytes.
    return "." + NameOf(target).substr(0, 100) + ".";
}

const char* Ending(TemporaryKind kind) {
    return kind == TemporaryKind::Companion ? ".save" : ".tmp";
}

// Skips one or more bytes of `digits`; false when there is none.
bool SkipDigits(const std::string& text, std::size_t& at, const char* digits) {
    const std::size_t start = at;
    // strchr also matches the string's terminating zero, so a zero byte in `text` is refused
    // separately, or it would count as a digit.
    while (at < text.size() && std::strchr(digits, text[at]) != nullptr && text[at] != '\0')
        ++at;
    return at > start;
}

bool Skip(const std::string& text, std::size_t& at, const std::string& expected) {
    // compare clamps its count at the end of `text`, so a text too short to hold `expected`
    // compares unequal; `at` moves only on success.
    if (text.compare(at, expected.size(), expected) != 0)
        return false;
    at += expected.size();
    return true;
}

// "<mark>-<n>" then ".tmp" or ".save", and nothing after, from `at`.
bool ReadMarkedEnding(const std::string& text, std::size_t at, TemporaryName& name) {
    if (!ReadMark(text, at, name.Writer) || !Skip(text, at, "-") ||
        !SkipDigits(text, at, "0123456789"))
        return false;
    // Both endings are tried from the same position, and each must end the text exactly, so
    // "…-3.tmp.bak" matches neither.
    for (TemporaryKind kind : {TemporaryKind::Replacement, TemporaryKind::Companion}) {
        std::size_t end = at;
        if (Skip(text, end, Ending(kind)) && end == text.size()) {
            name.Kind = kind;
            return true;
        }
    }
    return false;
}

// The earlier naming: "<pid>-<n>-<hex>.tmp" after the stem.
bool IsEarlierTemporaryNameFor(const std::string& target, const std::string& entryName) {
    std::size_t at = 0;
    return Skip(entryName, at, Stem(target)) && SkipDigits(entryName, at, "0123456789") &&
           Skip(entryName, at, "-") && SkipDigits(entryName, at, "0123456789") &&
           Skip(entryName, at, "-") && SkipDigits(entryName, at, "0123456789abcdef") &&
           Skip(entryName, at, ".tmp") && at == entryName.size();
}

// Opens `prefix` + "<mark>-<n>" + `ending`, a name not taken yet.
int CreateUnique(const std::string& prefix, const char* ending, mode_t mode, std::string& path) {
    static std::atomic<unsigned> counter{0};
    // The counter is shared by every call in the process; with the writer's mark it makes names
    // like ".app.ini.4321-98765-7.tmp".
    const std::string marked = prefix + MarkText(ThisWriter()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = marked + std::to_string(++counter) + ending;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // O_EXCL turns a name already present into EEXIST, which tries the next number; any other
        // failure ends the tries at once with its errno, and after 100 taken names the result is
        // -1 with errno still EEXIST.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int CreateTemporaryBeside(const std::string& target, TemporaryKind kind, mode_t mode,
                          std::string& temporaryPath) {
    return CreateUnique(FolderOf(target) + "/" + Stem(target), Ending(kind), mode, temporaryPath);
}

int CreateCompanionIn(const std::string& folder, std::string& companionPath) {
    return CreateUnique(folder + "/", Ending(TemporaryKind::Companion), S_IRUSR | S_IWUSR,
                        companionPath);
}

bool IsTemporaryNameFor(const std::string& target, const std::string& entryName,
                        TemporaryName& name) {
    std::size_t at = 0;
    return Skip(entryName, at, Stem(target)) && ReadMarkedEnding(entryName, at, name);
}

bool IsCompanionName(const std::string& entryName, TemporaryName& name) {
    // Beside a file: "." + some name + "." + the ending; in the state folder: the ending
    // alone. The mark holds no dot, so it starts after the last dot before the ending.
    if (entryName.size() < 5 || entryName.compare(entryName.size() - 5, 5, ".save") != 0)
        return false;
    // Example: ".app.ini.4321-98765-7.save" gives a start just after "app.ini.";
    // "4321-98765-7.save" in the state folder has no dot before the ending, so its start is 0.
    const std::size_t dot = entryName.rfind('.', entryName.size() - 6);
    const std::size_t start = dot == std::string::npos ? 0 : dot + 1;
    if (start != 0 && entryName[0] != '.')
        return false;
    return ReadMarkedEnding(entryName, start, name) && name.Kind == TemporaryKind::Companion;
}

void RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = FolderOf(target);
    std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), ::closedir);
    if (!entries)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(entries.get())) {
        const std::string entryName = entry->d_name;
        TemporaryName name;
        const bool marked =
            IsTemporaryNameFor(target, entryName, name) && name.Kind == TemporaryKind::Replacement;
        if (!marked && !IsEarlierTemporaryNameFor(target, entryName))
            continue;
        struct stat info {};
        const std::string path = folder + "/" + entryName;
        // lstat keeps a symbolic link of a matching name from being followed, and only regular
        // files are removed.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // A name with a mark is removed once its writer is gone, whatever its age; an earlier name
        // has no start time, so only a modification time over an hour old counts.
        if (marked ? IsWriterGone(name.Writer) : now - info.st_mtime > kStaleTemporaryAgeSeconds)
            ::unlink(path.c_str());
    }
}
