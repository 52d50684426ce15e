// How a settings file is replaced: one replacement for many values, the in-place route
// where a rename would part hard links or the folder takes no new file, stale temporary
// files of killed writers, and extended attributes.
#include "ProfileFile.h"
#include "TempFolder.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

ino_t InodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Counts the renames onto `name` in `folder` while `action` runs.
template <typename Action>
int RenamesOnto(const std::string& folder, const std::string& name, Action action) {
    int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Creations are watched too: between them, equal rename events are not merged.
    if (watcher < 0 || ::inotify_add_watch(watcher, folder.c_str(), IN_MOVED_TO | IN_CREATE) < 0)
        return -1;
    action();
    int count = 0;
    alignas(inotify_event) char buffer[65536];
    for (;;) {
        ssize_t got = ::read(watcher, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if ((event->mask & IN_MOVED_TO) && event->len > 0 && name == event->name)
                ++count;
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watcher);
    return count;
}

const std::vector<ProfileEntry> kEntries = {{"Setting", "ExeFile", "a"},
                                            {"Setting", "Para", "-x"},
                                            {"Flag", "OutMode", "1"},
                                            {"Setting", "Folder", "/tmp"},
                                            {"Flag", "ExeFile", "0"}};

TEST(WriteMany, IsOneReplacementOfTheFile) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    WriteBytes(path, "[Setting]\nExeFile=old\n");
    bool written = false;
    auto write = [&] { written = WriteProfileStrings(kEntries, path); };
    EXPECT_EQ(RenamesOnto(folder.Path(), "job.ini", write), 1);
    EXPECT_TRUE(written);
    // Nothing to change: the file is left alone.
    EXPECT_EQ(RenamesOnto(folder.Path(), "job.ini", write), 0);
    EXPECT_TRUE(written);
}

// Many values at once give the text that writing them one by one gives.
TEST(WriteMany, SameTextAsOneWriteAfterAnother) {
    // A key named twice, its first value starting with a blank (which then stays after
    // "="); a section added at the end while another's last line ends the text.
    const std::vector<ProfileEntry> withRepeat = {
        {"S", "K", " 1"}, {"T", "A", "2"}, {"s", "k", "3"}, {"S", "B", " 4"}};
    const std::vector<ProfileEntry> newSectionFirst = {{"New", "A", "1"}, {"T", "B", "2"}};
    for (const std::string text :
         {"", "\xEF\xBB\xBF", "[Setting]\nExeFile=x\n", "[setting]\r\nexefile = y \r\n[Flag]\r\n",
          "[Flag]\rOutMode=0\r[Setting]\r", "[Setting]\nPara=1", "[Setting]\r\nPara=1\r",
          "junk\n[Flag]\n;c\n\n[Setting]\nA=1\n[Flag]\nExeFile=9\n", "[S]\nK=0\n[T]", "[T]\nA=0"}) {
        for (const std::vector<ProfileEntry>* entries :
             {&kEntries, &withRepeat, &newSectionFirst}) {
            std::string oneByOne = text;
            for (const ProfileEntry& e : *entries)
                oneByOne = WithProfileValue(oneByOne, e.Section, e.Key, e.Value);
            EXPECT_EQ(WithProfileValues(text, *entries), oneByOne) << text;
        }
    }
}

TEST(WriteMany, RefusesAllWhenOneValueCannotBeStored) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    WriteBytes(path, "[Setting]\nExeFile=old\n");
    std::vector<ProfileEntry> entries = kEntries;
    entries.back().Value = "two\nlines";
    EXPECT_FALSE(WriteProfileStrings(entries, path));
    EXPECT_EQ(ReadBytes(path), "[Setting]\nExeFile=old\n");
}

// A rename would give one name a new file and leave the other names on the old one.
TEST(ReplaceInPlace, FileWithSeveralNamesStaysOneFile) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    WriteBytes(path, "[S]\nK=1\n");
    ASSERT_EQ(::link(path.c_str(), (folder / "other-name.ini").c_str()), 0);
    const ino_t inode = InodeOf(path);
    ASSERT_TRUE(WriteProfileString("S", "K", "22", path));
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_EQ(ReadBytes(folder / "other-name.ini"), "[S]\nK=22\n");
    ASSERT_TRUE(WriteProfileString("S", "K", "", path)); // shorter: the rest is cut off
    EXPECT_EQ(ReadBytes(folder / "other-name.ini"), "[S]\nK=\n");
    EXPECT_EQ(FolderEntries(folder.Path()),
              (std::vector<std::string>{"job.ini", "other-name.ini"}));
}

// The room is reserved before the file is touched, so hitting a size limit (as a full
// disk would) leaves the old contents whole.
TEST(ReplaceInPlace, FailedWriteLeavesTheFileAsItWas) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    const std::string before = "[S]\nK=1\n; " + std::string(100, 'c') + "\n";
    WriteBytes(path, before);
    ASSERT_EQ(::link(path.c_str(), (folder / "other-name.ini").c_str()), 0);

    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = before.size() + 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = WriteProfileString("S", "K", std::string(100, 'v'), path);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), before);
}

// Runs `action` as a user without special rights (in a child when this process is the
// superuser, who may write anywhere) and gives its result.
template <typename Action> bool AsOrdinaryUser(Action action) {
    if (::geteuid() != 0)
        return action();
    pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(action() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A shared file in a folder of someone else's: it may be written but not replaced.
TEST(ReplaceInPlace, FolderThatTakesNoNewFile) {
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    const std::string closed = folder / "closed";
    ASSERT_EQ(::mkdir(closed.c_str(), 0755), 0);
    const std::string path = closed + "/job.ini";
    WriteBytes(path, "[S]\nK=1\n");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);
    const ino_t inode = InodeOf(path);

    EXPECT_TRUE(AsOrdinaryUser([&] { return WriteProfileString("S", "K", "2", path); }));
    EXPECT_EQ(ReadBytes(path), "[S]\nK=2\n");
    EXPECT_EQ(InodeOf(path), inode);
    // A new file cannot be made there at all.
    EXPECT_FALSE(AsOrdinaryUser([&] { return WriteProfileString("S", "K", "2", closed + "/x"); }));
    ::chmod(closed.c_str(), 0755);
    EXPECT_EQ(FolderEntries(closed), std::vector<std::string>{"job.ini"});
}

void SetModificationTime(const std::string& path, time_t secondsAgo) {
    struct timespec times[2] = {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= secondsAgo;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A writer killed between creating its temporary file and renaming it leaves the file
// behind; the next write beside it removes it once it is old. Fresh ones may belong to
// a write under way, and other names are not ours.
TEST(StaleTemporaries, OldOnesOfOurNamingAreRemoved) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    WriteBytes(path, "[S]\nK=1\n");
    struct Entry {
        std::string name;
        time_t age;
        bool kept;
    };
    const std::vector<Entry> entries = {
        {".job.ini.4242-1-1a2b.tmp", 2 * 3600, false},
        {".job.ini.77-12-ff.tmp", 30 * 24 * 3600, false},
        {".job.ini.4243-1-1a2c.tmp", 60, true},        // a write may still be under way
        {".job.ini.notes.tmp", 2 * 3600, true},        // not our naming
        {".job.ini.12-1-xyz.tmp", 2 * 3600, true},     // not hexadecimal
        {".job.ini.12-1-1a.tmp.keep", 2 * 3600, true}, // more after it
        {".other.ini.12-1-1a.tmp", 2 * 3600, true},    // another file's
        {"job.ini.12-1-1a.tmp", 2 * 3600, true},       // no leading dot
    };
    for (const Entry& e : entries) {
        WriteBytes(folder / e.name, "partial");
        SetModificationTime(folder / e.name, e.age);
    }
    ASSERT_EQ(::mkdir((folder / ".job.ini.9-9-9.tmp").c_str(), 0755), 0); // a folder: not ours
    SetModificationTime(folder / ".job.ini.9-9-9.tmp", 2 * 3600);

    ASSERT_TRUE(WriteProfileString("S", "K", "2", path));
    for (const Entry& e : entries)
        EXPECT_EQ(std::filesystem::exists(folder / e.name), e.kept) << e.name;
    EXPECT_TRUE(std::filesystem::is_directory(folder / ".job.ini.9-9-9.tmp"));
}

TEST(ReplaceByRename, KeepsExtendedAttributes) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    WriteBytes(path, "[S]\nK=1\n");
    const char value[] = "checked by hand";
    if (::setxattr(path.c_str(), "user.velbrask.note", value, sizeof value - 1, 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system";
    const ino_t inode = InodeOf(path);
    ASSERT_TRUE(WriteProfileString("S", "K", "2", path));
    EXPECT_NE(InodeOf(path), inode) << "replaced by a new file";
    char read[64] = {};
    ssize_t size = ::getxattr(path.c_str(), "user.velbrask.note", read, sizeof read);
    ASSERT_EQ(size, static_cast<ssize_t>(sizeof value - 1));
    EXPECT_EQ(std::string(read, static_cast<std::size_t>(size)), value);
}

} // namespace
