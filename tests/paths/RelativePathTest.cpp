/*
 * Checks MakeRelativePath, which writes a target name relative to a base folder, along with
 * DrivePart, which gives a name's drive or server-and-share prefix, and SamePathPart, which
 * compares one path part. The Windows and POSIX tables mirror each other row for row where they
 * can, so each difference between them comes from the style. On Windows that means case folding,
 * the backslash as separator, drive prefixes and code page 932 double-byte names. A target on
 * another drive or share, or any target taken against a relative base, comes back as the target's
 * own name.
 */
#include "PathRules.h"
#include "ShownText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One table row: the base folder, the target, and the name MakeRelativePath must give.
struct RelativeCase {
    std::string base;
    std::string target;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const RelativeCase& c) {
    return out << Shown(c.base) << " | " << Shown(c.target) << " -> " << Shown(c.expected);
}

class WindowsRelative : public testing::TestWithParam<RelativeCase> {};

TEST_P(WindowsRelative, FormsTheNameFromTheBase) {
    const RelativeCase& c = GetParam();
    EXPECT_EQ(MakeRelativePath(c.base, c.target, PathStyle::Windows), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedTable, WindowsRelative,
    testing::Values(
        RelativeCase{R"(C:\work\)", R"(C:\work\in.txt)", R"(in.txt)"},
        RelativeCase{R"(C:\work\)", R"(C:\work\data\in.txt)", R"(data\in.txt)"},
        RelativeCase{R"(C:\work\data\)", R"(C:\work\data\sub\deep\in.txt)", R"(sub\deep\in.txt)"},
        RelativeCase{R"(C:\work\)", R"(C:\data\in.txt)", R"(..\data\in.txt)"},
        RelativeCase{R"(C:\work\a\)", R"(C:\work\in.txt)", R"(..\in.txt)"},
        RelativeCase{R"(C:\work\a\b\)", R"(C:\work\c\in.txt)", R"(..\..\c\in.txt)"},
        RelativeCase{R"(C:\work\a\b\c\)", R"(C:\work\in.txt)", R"(..\..\..\in.txt)"},
        RelativeCase{R"(C:\work\)", R"(C:\in.txt)", R"(..\in.txt)"},
        RelativeCase{R"(C:\)", R"(C:\in.txt)", R"(in.txt)"},
        RelativeCase{R"(C:\)", R"(C:\data\in.txt)", R"(data\in.txt)"},
        RelativeCase{R"(C:\work\)", R"(C:\workshop\in.txt)", R"(..\workshop\in.txt)"},
        RelativeCase{R"(c:\Work\)", R"(C:\WORK\In.txt)", R"(In.txt)"},
        RelativeCase{R"(C:\work\)", R"(D:\data\in.txt)", R"(D:\data\in.txt)"},
        RelativeCase{R"(\\srv\share\work\)", R"(\\srv\share\data\in.txt)", R"(..\data\in.txt)"},
        RelativeCase{R"(\\SRV\Share\)", R"(\\srv\share\in.txt)", R"(in.txt)"},
        RelativeCase{R"(\\srv\share\work\)", R"(\\srv\other\in.txt)", R"(\\srv\other\in.txt)"},
        RelativeCase{R"(C:\work\)", R"(\\srv\share\in.txt)", R"(\\srv\share\in.txt)"},
        RelativeCase{R"(work\)", R"(C:\work\in.txt)", R"(C:\work\in.txt)"},
        RelativeCase{R"(C:\a\..\b\)", R"(C:\b\in.txt)", R"(..\..\..\b\in.txt)"},
        // Code page 932: ソ is 83 5C, its trail byte a backslash by byte but not by
        // character, so the base C:\ソ keeps no last folder.
        RelativeCase{"C:\\\x83\x5C", "C:\\\x83\x5C\\in.txt", "\x83\x5C\\in.txt"},
        // The same folder with its separator: the double-byte name is one whole segment.
        RelativeCase{"C:\\\x83\x5C\\", "C:\\\x83\x5C\\in.txt", "in.txt"},
        // A base without a trailing backslash: its last component is no folder.
        RelativeCase{R"(C:\work)", R"(C:\work\in.txt)", R"(work\in.txt)"}));

class PosixRelative : public testing::TestWithParam<RelativeCase> {};

TEST_P(PosixRelative, FormsTheNameFromTheBase) {
    const RelativeCase& c = GetParam();
    // Case is significant here, so /Work/ and /WORK/ share only the root. Only the part of the
    // base up to its last slash counts as a folder, which is why /work gives work/in.txt.
    EXPECT_EQ(MakeRelativePath(c.base, c.target, PathStyle::Posix), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    MirroredTable, PosixRelative,
    testing::Values(RelativeCase{"/work/", "/work/in.txt", "in.txt"},
                    RelativeCase{"/work/", "/work/data/in.txt", "data/in.txt"},
                    RelativeCase{"/work/data/", "/work/data/sub/deep/in.txt", "sub/deep/in.txt"},
                    RelativeCase{"/work/", "/data/in.txt", "../data/in.txt"},
                    RelativeCase{"/work/a/", "/work/in.txt", "../in.txt"},
                    RelativeCase{"/work/a/b/", "/work/c/in.txt", "../../c/in.txt"},
                    RelativeCase{"/work/a/b/c/", "/work/in.txt", "../../../in.txt"},
                    RelativeCase{"/work/", "/in.txt", "../in.txt"},
                    RelativeCase{"/", "/in.txt", "in.txt"},
                    RelativeCase{"/", "/data/in.txt", "data/in.txt"},
                    RelativeCase{"/work/", "/workshop/in.txt", "../workshop/in.txt"},
                    // Case tells folders apart here.
                    RelativeCase{"/Work/", "/WORK/In.txt", "../WORK/In.txt"},
                    RelativeCase{"/work", "/work/in.txt", "work/in.txt"},
                    RelativeCase{"work/", "/work/in.txt", "/work/in.txt"},
                    RelativeCase{"/a/../b/", "/b/in.txt", "../../../b/in.txt"},
                    // UTF-8 ソ (E3 82 BD) is an ordinary folder name.
                    RelativeCase{"/work/\xE3\x82\xBD/", "/work/\xE3\x82\xBD/in.txt", "in.txt"},
                    // A backslash is part of a name, not a separator.
                    RelativeCase{"/work/", "/work/a\\b.txt", "a\\b.txt"},
                    RelativeCase{"/home/u/", "/home/u/My Data/in.txt", "My Data/in.txt"}));

// One row for DrivePart: a name and the prefix expected from it.
struct DriveCase {
    std::string name;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const DriveCase& c) {
    return out << Shown(c.name) << " -> " << Shown(c.expected);
}

class WindowsDrivePart : public testing::TestWithParam<DriveCase> {};

TEST_P(WindowsDrivePart, IsTheDriveOrServerAndShare) {
    // A drive part is a letter and colon, with its case kept as in "d:", or \\server\share without
    // a trailing backslash. \\srv with no share gives \\srv. A rooted name, a relative name, a
    // bare "C" and an empty name all give "".
    EXPECT_EQ(DrivePart(GetParam().name, PathStyle::Windows), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, WindowsDrivePart,
                         testing::Values(DriveCase{R"(C:\work\in.txt)", "C:"},
                                         DriveCase{"C:", "C:"}, DriveCase{"d:in.txt", "d:"},
                                         DriveCase{R"(\\srv\share\work\in.txt)", R"(\\srv\share)"},
                                         DriveCase{R"(\\srv\share)", R"(\\srv\share)"},
                                         DriveCase{R"(\\srv\share\)", R"(\\srv\share)"},
                                         DriveCase{R"(\\srv\)", R"(\\srv)"},
                                         DriveCase{R"(\\srv)", R"(\\srv)"},
                                         DriveCase{R"(\work\in.txt)", ""},
                                         DriveCase{R"(work\in.txt)", ""}, DriveCase{"C", ""},
                                         DriveCase{"", ""}));

// POSIX has no drive prefix, so even "C:/work" and "//srv/share/in.txt" give "".
TEST(PosixDrivePart, IsAlwaysEmpty) {
    for (const char* name : {"/work/in.txt", "C:/work", "//srv/share/in.txt", "", "/"})
        EXPECT_EQ(DrivePart(name, PathStyle::Posix), "") << name;
}

// ASCII letters match without regard to case, but the parts must match over their whole length, so
// "work" is not "workshop".
TEST(SamePathPart, WindowsFoldsOnlyLatinLetters) {
    EXPECT_TRUE(SamePathPart("C:", "c:", PathStyle::Windows));
    EXPECT_TRUE(SamePathPart("Work", "wORK", PathStyle::Windows));
    EXPECT_FALSE(SamePathPart("work", "workshop", PathStyle::Windows));
    // Full-width Ａ (82 60) and ａ (82 81) are different characters.
    EXPECT_FALSE(SamePathPart("\x82\x60", "\x82\x81", PathStyle::Windows));
    // ア (83 41) and ヂ (83 61): a trail byte in the range A-Z is not lowered.
    EXPECT_FALSE(SamePathPart("\x83\x41", "\x83\x61", PathStyle::Windows));
    // A single-byte letter before a double-byte character is still folded; leaving trail bytes
    // alone does not stop folding for the rest of the part.
    EXPECT_TRUE(SamePathPart("A\x83\x41", "a\x83\x41", PathStyle::Windows));
}

TEST(SamePathPart, PosixComparesExactly) {
    EXPECT_TRUE(SamePathPart("work", "work", PathStyle::Posix));
    // POSIX parts are compared byte by byte, so a difference in case makes them different parts.
    EXPECT_FALSE(SamePathPart("Work", "work", PathStyle::Posix));
}

} // namespace
