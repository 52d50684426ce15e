/*
 * Tests WriteProfileString on POSIX against byte-exact expectations. A parameterised table checks
 * that writing one key edits only that key's line and keeps every other byte, the file's
 * line-break style and a leading byte-order mark. It also checks that ReadProfileString then
 * returns the value just written. The remaining tests check that repeated writes are stable, that
 * new files get umask-based permissions, and that existing permissions and symbolic links survive.
 * Bad values, bad names, unwritable paths and a write cut short by a file-size limit must return
 * false and leave the disk as it was. Each test works inside its own TempFolder.
 */
#include "ProfileFile.h"
#include "TempFolder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One table row: the file bytes before the write, the section, key and value passed to
// WriteProfileString, and the exact bytes expected after. The name becomes the gtest case name
// through the lambda closing the instantiation, so it must be a unique identifier.
struct WriteCase {
    const char* name;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

// The byte comparison makes spacing around '=' on other lines, comments and blank lines part of
// the expectation. The read-back then checks that writer and reader agree, e.g. that "Setting"
// finds "[setting]" for both.
TEST_P(ProfileWrite, ChangesOnlyTheKeysLine) {
    TempFolder folder;
    const WriteCase& c = GetParam();
    const std::string path = folder / "job.ini";
    WriteBytes(path, c.before);
    ASSERT_TRUE(WriteProfileString(c.section, c.key, c.value, path));
    EXPECT_EQ(ReadBytes(path), c.after);
    EXPECT_EQ(ReadProfileString(c.section, c.key, path), c.value);
}

// For example, "adds_key_after_last_key_of_section" expects K=v right after A=1, so the comment
// and blank line before [T] stay with [T]. In "completes_a_lone_cr_at_end" the trailing CR becomes
// CRLF before "[T]" is appended. In "comment_line_is_not_the_key" the section has no key, so K=2
// goes straight under the header, ahead of ";K=1".
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    testing::Values(
        WriteCase{"replaces_value_keeping_everything_else",
                  "; head\r\n[S]\r\nA=1\r\nK = old \r\nB=2\r\n[T]\r\nK=x\r\n", "S", "K", "new",
                  "; head\r\n[S]\r\nA=1\r\nK = new\r\nB=2\r\n[T]\r\nK=x\r\n"},
        WriteCase{"keeps_the_files_spelling_of_names", "[setting]\nexefile=a\n", "Setting",
                  "ExeFile", "b", "[setting]\nexefile=b\n"},
        WriteCase{"adds_key_after_last_key_of_section", "[S]\nA=1\n; about T\n\n[T]\nB=2\n", "S",
                  "K", "v", "[S]\nA=1\nK=v\n; about T\n\n[T]\nB=2\n"},
        WriteCase{"adds_key_to_empty_section", "[S]\n[T]\nB=2\n", "S", "K", "v",
                  "[S]\nK=v\n[T]\nB=2\n"},
        WriteCase{"adds_key_with_crlf", "[S]\r\nA=1\r\n[T]\r\n", "S", "K", "v",
                  "[S]\r\nA=1\r\nK=v\r\n[T]\r\n"},
        WriteCase{"adds_section_at_end", "[S]\nA=1\n", "T", "K", "v", "[S]\nA=1\n[T]\nK=v\n"},
        WriteCase{"adds_section_with_crlf", "[S]\r\nA=1\r\n", "T", "K", "v",
                  "[S]\r\nA=1\r\n[T]\r\nK=v\r\n"},
        WriteCase{"adds_key_to_last_line_without_break", "[S]\nA=1", "S", "K", "v",
                  "[S]\nA=1\nK=v"},
        WriteCase{"adds_key_after_crlf_file_without_final_break", "[S]\r\nA=1", "S", "K", "v",
                  "[S]\r\nA=1\r\nK=v"},
        WriteCase{"adds_section_to_file_without_final_break", "[S]\nA=1", "T", "K", "v",
                  "[S]\nA=1\n[T]\nK=v\n"},
        WriteCase{"completes_a_lone_cr_at_end", "[S]\r\nA=1\r", "T", "K", "v",
                  "[S]\r\nA=1\r\n[T]\r\nK=v\r\n"},
        WriteCase{"replaces_last_line_without_break", "[S]\nK=old", "S", "K", "new", "[S]\nK=new"},
        WriteCase{"writes_into_first_of_duplicate_sections", "[S]\nA=1\n[S]\nK=old\n", "S", "K",
                  "new", "[S]\nA=1\nK=new\n[S]\nK=old\n"},
        WriteCase{"replaces_first_of_duplicate_keys", "[S]\nK=1\nK=2\n", "S", "K", "3",
                  "[S]\nK=3\nK=2\n"},
        WriteCase{"comment_line_is_not_the_key", "[S]\n;K=1\n", "S", "K", "2", "[S]\nK=2\n;K=1\n"},
        WriteCase{"empty_value", "[S]\nK=old\n", "S", "K", "", "[S]\nK=\n"},
        WriteCase{"quoted_value_kept", "", "S", "K", "\"C:/a b/c.exe\"",
                  "[S]\nK=\"C:/a b/c.exe\"\n"},
        WriteCase{"equals_brackets_semicolon_in_value", "[S]\nK=1\n", "S", "K", "a=b [c] ;d",
                  "[S]\nK=a=b [c] ;d\n"},
        WriteCase{"value_longer_than_the_read_limit_is_written_whole", "", "S", "K",
                  std::string(2047, 'v'), "[S]\nK=" + std::string(2047, 'v') + "\n"},
        WriteCase{"byte_order_mark_kept_and_section_found", "\xEF\xBB\xBF[S]\r\nK=1\r\n", "S", "K",
                  "2", "\xEF\xBB\xBF[S]\r\nK=2\r\n"},
        WriteCase{"byte_order_mark_then_new_section", "\xEF\xBB\xBF", "S", "K", "v",
                  "\xEF\xBB\xBF[S]\nK=v\n"},
        WriteCase{"byte_order_mark_then_missing_key", "\xEF\xBB\xBF[S]\nA=1\n", "S", "K", "v",
                  "\xEF\xBB\xBF[S]\nA=1\nK=v\n"},
        WriteCase{"cr_only_replaces_value", "[S]\rK=old\rB=2\r", "S", "K", "new",
                  "[S]\rK=new\rB=2\r"},
        WriteCase{"cr_only_adds_key", "[S]\rA=1\r[T]\rB=2\r", "S", "K", "v",
                  "[S]\rA=1\rK=v\r[T]\rB=2\r"},
        WriteCase{"cr_only_adds_section", "[S]\rA=1\r", "T", "K", "v", "[S]\rA=1\r[T]\rK=v\r"},
        WriteCase{"cr_only_without_final_break", "[S]\rA=1", "T", "K", "v", "[S]\rA=1\r[T]\rK=v\r"},
        WriteCase{"cr_only_key_before_an_lf_line_keeps_that_line", "[S]\rA=1\r\n\n[T]\r", "S", "K",
                  "v", "[S]\rA=1\r\nK=v\r\n\n[T]\r"},
        WriteCase{"lone_cr_in_an_lf_file_ends_its_line", "[S]\nA=a\rB=b\n", "S", "B", "c",
                  "[S]\nA=a\rB=c\n"}),
    [](const testing::TestParamInfo<WriteCase>& p) { return std::string(p.param.name); });

// Saving the same job again must not make the file grow or change.
TEST(ProfileWriteFile, WritingTheSameValueAgainChangesNothing) {
    // Each value is written twice onto freshly reset contents; the second write must reproduce the
    // first one's bytes. Tabs, empty values and leading or trailing spaces are the cases where a
    // second pass could still change the line. L must stay readable after both writes.
    TempFolder folder;
    const std::string path = folder / "job.ini";
    for (const char* value : {"\t", " x ", "x  ", "", "  "}) {
        WriteBytes(path, "[S]\nK =  old  \nL=1\n");
        ASSERT_TRUE(WriteProfileString("S", "K", value, path));
        const std::string once = ReadBytes(path);
        ASSERT_TRUE(WriteProfileString("S", "K", value, path));
        EXPECT_EQ(ReadBytes(path), once) << '"' << value << '"';
        EXPECT_EQ(ReadProfileString("S", "L", path), "1");
    }
}

// A path that does not exist yet is created holding only the new section and key.
TEST(ProfileWriteFile, CreatesAMissingFileWithDefaultPermissions) {
    TempFolder folder;
    const std::string path = folder / "new.ini";
    ASSERT_TRUE(WriteProfileString("S", "K", "v", path));
    EXPECT_EQ(ReadBytes(path), "[S]\nK=v\n");
    // umask has no getter, so it is set to 0 and put straight back to learn the current mask; e.g.
    // a mask of 022 gives an expected mode of 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

// An existing file's mode must survive the rewrite. The 07777 mask also covers the setuid, setgid
// and sticky bits, so none may appear.
TEST(ProfileWriteFile, KeepsPermissionsAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    WriteBytes(path, "[S]\nK=1\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteProfileString("S", "K", "2", path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Exactly one entry in the folder means nothing written beside job.ini was left behind.
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST(ProfileWriteFile, WritesThroughASymbolicLinkAndKeepsTheLink) {
    TempFolder folder;
    WriteBytes(folder / "real.ini", "[S]\nK=1\n");
    // The link target "real.ini" is relative, so it resolves against the link's own folder.
    ASSERT_EQ(::symlink("real.ini", (folder / "link.ini").c_str()), 0);
    ASSERT_TRUE(WriteProfileString("S", "K", "2", folder / "link.ini"));
    // The link must still be a link, and the new contents must land in the file it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.ini"));
    EXPECT_EQ(ReadBytes(folder / "real.ini"), "[S]\nK=2\n");
}

TEST(ProfileWriteFile, ValueWithLineBreakIsRefusedAndFileUnchanged) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    const std::string before = "[S]\nK=1\n";
    WriteBytes(path, before);
    // Each value holds CR, LF or both. Every one is refused, and the file keeps its bytes after
    // each attempt.
    for (const char* value : {"a\nb", "a\rb", "a\r\n", "\n"}) {
        EXPECT_FALSE(WriteProfileString("S", "K", value, path));
        EXPECT_EQ(ReadBytes(path), before);
    }
    // A refused value does not create a missing file either.
    EXPECT_FALSE(WriteProfileString("S", "K", "a\nb", folder / "absent.ini"));
    EXPECT_FALSE(std::filesystem::exists(folder / "absent.ini"));
}

TEST(ProfileWriteFile, NamesThatCannotBeReadBackAreRefused) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    struct Names {
        std::string section, key;
    };
    // Each pair is a name the reader could not find again: empty, containing '=' or ']' or a line
    // break, starting with ';' or '[', or with a space at either end.
    for (const Names& n : {Names{"", "K"}, Names{"S", ""}, Names{"S", "a=b"}, Names{"a]b", "K"},
                           Names{"S", ";K"}, Names{"S", "[K"}, Names{" S", "K"}, Names{"S", "K "},
                           Names{"S\n", "K"}, Names{"S", "K\r"}}) {
        EXPECT_FALSE(WriteProfileString(n.section, n.key, "v", path)) << n.section << n.key;
    }
    // No refused call may create the file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ProfileWriteFile, UnwritablePathsFailAndCreateNothing) {
    TempFolder folder;
    WriteBytes(folder / "plain", "not a folder");
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // The paths are a missing parent folder, a parent that is a regular file, a directory with and
    // without a trailing slash, a FIFO, and the empty string.
    for (const std::string& path :
         {folder / "no-folder/x.ini", folder / "plain/x.ini", folder / "sub", folder / "sub/",
          folder / "fifo", std::string()}) {
        EXPECT_FALSE(WriteProfileString("S", "K", "v", path)) << path;
    }
    // Failures must not disturb what was there: the plain file keeps its text, no folder is made,
    // and sub stays empty.
    EXPECT_EQ(ReadBytes(folder / "plain"), "not a folder");
    EXPECT_FALSE(std::filesystem::exists(folder / "no-folder"));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "sub"));
}

// A file-size limit makes the write of the new contents fail part-way, as a full disk
// would; the old file must be untouched and nothing left beside it.
TEST(ProfileWriteFile, FailedWriteLeavesTheFileAsItWas) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    // The contents are 111 bytes (10 + 100 + 1), so writing them out again must pass the 64-byte
    // limit set below.
    const std::string before = "[S]\nK=1\n; " + std::string(100, 'c') + "\n";
    WriteBytes(path, before);

    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write passes RLIMIT_FSIZE. Ignoring it turns that
    // into a failed write (EFBIG), which WriteProfileString must report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = WriteProfileString("S", "K", "2", path);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), before);
    // A single entry shows that no partial file was left beside job.ini.
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

} // namespace
