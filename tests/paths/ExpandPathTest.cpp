/*
 * Checks ExpandPath, which turns a name into a full, normalised name, in three ways: against a
 * Windows table with C:\work as the current directory, against a POSIX table with /home/u, and on
 * a POSIX host against the process's real current directory. Each table row is an ExpandCase run
 * through a parameterised fixture. The Windows rows cover drives, server shares, dot segments,
 * forward slashes, drive-relative names and double-byte names. The POSIX rows show that a
 * backslash stays part of a name and that an empty name gives an empty result.
 */
#include "PathRules.h"
#include "ShownText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// One table row: the name given to ExpandPath and the full name it must return.
struct ExpandCase {
    std::string name;
    std::string expected;
};

// gtest prints a failing row through this operator, and Shown escapes its non-ASCII bytes.
std::ostream& operator<<(std::ostream& out, const ExpandCase& c) {
    return out << Shown(c.name) << " -> " << Shown(c.expected);
}

class WindowsExpand : public testing::TestWithParam<ExpandCase> {};

// Dot-dot cannot rise above a root: "C:\..\..\in.txt" stops at C:\in.txt. "c:in.txt" matches the
// current drive without regard to case and takes C:\work. With only C:\work known, "D:in.txt"
// lands at D:\in.txt.
TEST_P(WindowsExpand, GivesTheFullNormalisedName) {
    EXPECT_EQ(ExpandPath(GetParam().name, PathStyle::Windows, R"(C:\work)"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, WindowsExpand,
    testing::Values(
        ExpandCase{R"(C:\work\in.txt)", R"(C:\work\in.txt)"},
        ExpandCase{R"(\\srv\share\work\in.txt)", R"(\\srv\share\work\in.txt)"},
        ExpandCase{R"(C:\a\..\b\in.txt)", R"(C:\b\in.txt)"},
        ExpandCase{R"(C:\a\.\b\\\c.txt)", R"(C:\a\b\c.txt)"},
        ExpandCase{R"(C:/a/b.txt)", R"(C:\a\b.txt)"}, ExpandCase{R"(in.txt)", R"(C:\work\in.txt)"},
        ExpandCase{R"(..\in.txt)", R"(C:\in.txt)"},
        ExpandCase{R"(C:\..\..\in.txt)", R"(C:\in.txt)"}, ExpandCase{R"(\in.txt)", R"(C:\in.txt)"},
        ExpandCase{R"(c:in.txt)", R"(C:\work\in.txt)"}, ExpandCase{R"(D:in.txt)", R"(D:\in.txt)"},
        ExpandCase{R"(C:\work\)", R"(C:\work\)"}, ExpandCase{R"(C:\work\..)", R"(C:\)"},
        ExpandCase{R"(\\srv\share\a\..\..\b.txt)", R"(\\srv\share\b.txt)"},
        ExpandCase{R"(\\srv\share\)", R"(\\srv\share\)"},
        // ソ (83 5C) ends in a trail byte 0x5C, which is no separator.
        ExpandCase{"C:\\\x83\x5C\\in.txt", "C:\\\x83\x5C\\in.txt"},
        ExpandCase{"C:\\\x83\x5C\\..\\in.txt", R"(C:\in.txt)"},
        ExpandCase{"C:\\\x83\x5C", "C:\\\x83\x5C"}));

// A name with one leading backslash is rooted at the current directory's drive part, which for a
// share directory is \\srv\share, not a drive root.
TEST(WindowsExpand, NameOnAShareAgainstAShareDirectory) {
    EXPECT_EQ(ExpandPath(R"(\in.txt)", PathStyle::Windows, R"(\\srv\share\work)"),
              R"(\\srv\share\in.txt)");
}

class PosixExpand : public testing::TestWithParam<ExpandCase> {};

// "." gives /home/u with no trailing slash, "/work/" keeps its slash, and repeated slashes
// collapse. "a\..\b" is not resolved, because a backslash is an ordinary name byte here.
TEST_P(PosixExpand, GivesTheFullNormalisedName) {
    EXPECT_EQ(ExpandPath(GetParam().name, PathStyle::Posix, "/home/u"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, PosixExpand,
                         testing::Values(ExpandCase{"/work/in.txt", "/work/in.txt"},
                                         ExpandCase{"in.txt", "/home/u/in.txt"},
                                         ExpandCase{"./data/in.txt", "/home/u/data/in.txt"},
                                         ExpandCase{"../in.txt", "/home/in.txt"},
                                         ExpandCase{"/../../in.txt", "/in.txt"},
                                         ExpandCase{"//work///a/./b.txt", "/work/a/b.txt"},
                                         ExpandCase{"/work/", "/work/"}, ExpandCase{".", "/home/u"},
                                         ExpandCase{"/", "/"},
                                         ExpandCase{"a\\..\\b", "/home/u/a\\..\\b"},
                                         ExpandCase{"", ""}));

// POSIX hosts: names taken lexically. A Windows host has its own tests against the
// system's full-path function.
TEST(HostExpand, TakesARelativeNameAgainstTheCurrentDirectory) {
    // The one-argument ExpandPath uses the host's style and current directory, so these
    // expectations hold only on a POSIX host.
    if (HostPathStyle() != PathStyle::Posix)
        GTEST_SKIP() << "POSIX host only";
    const std::string current = CurrentDirectory();
    ASSERT_FALSE(current.empty());
    // At the root "/", appending "/in.txt" would give "//in.txt", so the root is replaced by an
    // empty prefix and the expected name is "/in.txt".
    EXPECT_EQ(ExpandPath("in.txt"), (current == "/" ? "" : current) + "/in.txt");
}

TEST(HostExpand, DoesNotFollowLinks) {
    if (HostPathStyle() != PathStyle::Posix)
        GTEST_SKIP() << "POSIX host only";
    namespace fs = std::filesystem;
    // The process id keeps the folder of one test run apart from that of another run at the same
    // time.
    const fs::path folder =
        fs::temp_directory_path() / ("velbrask-paths-" + std::to_string(getpid()));
    fs::create_directories(folder / "real" / "deep");
    fs::create_directory_symlink(folder / "real" / "deep", folder / "link");
    const std::string expected = (folder / "in.txt").string();
    // folder/link/../in.txt taken lexically is folder/in.txt. Resolving the link first would give
    // folder/real/in.txt instead, so equality shows that the link was not followed.
    EXPECT_EQ(ExpandPath((folder / "link" / ".." / "in.txt").string()), expected);
    // EXPECT_EQ does not end the test, so the folder is removed even when the expansion differs.
    fs::remove_all(folder);
}

} // namespace
