// Finding links to files in lines of output: the forms, the paths they read, which of
// them name existing files, and how often the file system is asked.
#include "OutputLinks.h"
#include "LinkTargets.h"
#include "LinkTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Expected {
    std::size_t Begin, End;
    std::string Path;
    long Line, Column;
};

std::vector<Expected> Candidates(const std::string& line, PathStyle style,
                                 const std::vector<std::string>& names = {}) {
    std::vector<Expected> found;
    for (const LinkCandidate& c : FindLinkCandidates(line, style, names))
        found.push_back(Expected{c.Begin, c.End, c.Path, c.Line, c.Column});
    return found;
}

bool operator==(const Expected& a, const Expected& b) {
    return a.Begin == b.Begin && a.End == b.End && a.Path == b.Path && a.Line == b.Line &&
           a.Column == b.Column;
}

std::ostream& operator<<(std::ostream& out, const Expected& e) {
    return out << "[" << e.Begin << "," << e.End << ") '" << e.Path << "' " << e.Line << ":"
               << e.Column;
}

} // namespace

// The text alone, in both path styles: what is read as a place and what is not.
TEST(LinkCandidatesTest, FormsAndLookAlikes) {
    const PathStyle P = PathStyle::Posix;
    const PathStyle W = PathStyle::Windows;
    const struct {
        PathStyle Style;
        std::string Line;
        std::vector<Expected> Found;
    } cases[] = {
        {P, "a.c:12: error", {{0, 6, "a.c", 12, 0}}},
        {P, "src/a.c:12:5: error: x", {{0, 12, "src/a.c", 12, 5}}},
        {P, "a.c(12): warning", {{0, 7, "a.c", 12, 0}}},
        {P, "a.c(12,5): warning", {{0, 9, "a.c", 12, 5}}},
        {P, "  File \"/t/my b.py\", line 7, in f", {{2, 27, "/t/my b.py", 7, 0}}},
        {P, "at f (lib/x.js:3:9)", {{6, 18, "lib/x.js", 3, 9}}},
        {P, "in \"my file.c\":3", {{3, 16, "my file.c", 3, 0}}},
        // An absolute path with blanks from the line's start; the last word as well.
        {P,
         "/h/My Project/a.c:4: e",
         {{0, 19, "/h/My Project/a.c", 4, 0}, {6, 19, "Project/a.c", 4, 0}}},
        // Not from the start once something other than blanks delimits.
        {P, "x (y) /h/My P/a.c:4", {{12, 19, "P/a.c", 4, 0}}},
        {P, "two a.c:1 b.c:2", {{4, 9, "a.c", 1, 0}, {10, 15, "b.c", 2, 0}}},
        // Look-alikes: URLs, times, versions, words and numbers running on, no number.
        {P, "see http://x:80/index and ftp://h:21", {}},
        {P, "at 12:30 and 12:30:45.5", {}},
        {P, "pkg:1.2.3 a.c:3x a.c: b.c:", {}},
        {P, "a.c(3 a.c(x) a.c(3,)", {}},
        {P, ":3 (4) a.c:1234567890", {}},
        {W, "C:\\src\\a.cpp(12): error C2065", {{0, 16, "C:\\src\\a.cpp", 12, 0}}},
        {W,
         "C:\\Program Files\\x\\a.cpp(3,4): e",
         {{0, 29, "C:\\Program Files\\x\\a.cpp", 3, 4}, {11, 29, "Files\\x\\a.cpp", 3, 4}}},
        {W, "\\\\srv\\share\\a.c:9", {{0, 17, "\\\\srv\\share\\a.c", 9, 0}}},
        // Code page 932: the trail bytes 0x5C, 0x7C ("|") and 0x5B ("[") are no
        // separator or delimiter.
        {W, "\x95\x5C\\\x83\x7C\x83\x5B.c:3", {{0, 11, "\x95\x5C\\\x83\x7C\x83\x5B.c", 3, 0}}},
        {W, "File \"\x95\x5C.py\", line 2", {{0, 20, "\x95\x5C.py", 2, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Candidates(c.Line, c.Style), c.Found) << c.Line;
}

TEST(LinkCandidatesTest, FieldNamesStandAlone) {
    const std::vector<std::string> names = FieldFileNames("in1.txt \"in 2.txt\"", 0, "\"out.txt\"");
    EXPECT_EQ(names, (std::vector<std::string>{"in1.txt", "in 2.txt", "out.txt"}));
    EXPECT_EQ(FieldFileNames("a.txt+\"b c.txt\"", 1, ""),
              (std::vector<std::string>{"a.txt", "b c.txt"}));
    EXPECT_EQ(Candidates("wrote out.txt. read in 2.txt, not xout.txt or out.txtx", PathStyle::Posix,
                         names),
              (std::vector<Expected>{{20, 28, "in 2.txt", 0, 0}, {6, 13, "out.txt", 0, 0}}));
}

namespace {

// A folder with files to link to, their names in the host's style.
class LinkFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_ / "sub");
        std::filesystem::create_directories(folder_ / "dir");
        for (const char* name : {"a.c", "my file.c", "out.txt"})
            WriteWholeFile(folder_ / name, "x\n");
        WriteWholeFile(folder_ / Host("sub/b.py"), "x\n");
    }
    static std::string Host(std::string path) {
        for (char& c : path) {
            if (c == '/')
                c = kPathSeparator;
        }
        return path;
    }
    std::string Full(const std::string& relative) const { return folder_ / Host(relative); }

    TemporaryFolder folder_;
};

struct Link {
    std::size_t Begin, End;
    std::string File;
    long Line, Column;
};

bool operator==(const Link& a, const Link& b) {
    return a.Begin == b.Begin && a.End == b.End && a.File == b.File && a.Line == b.Line &&
           a.Column == b.Column;
}

std::ostream& operator<<(std::ostream& out, const Link& l) {
    return out << "[" << l.Begin << "," << l.End << ") '" << l.File << "' " << l.Line << ":"
               << l.Column;
}

std::vector<Link> LinksOf(LinkTargets& targets, const std::string& line,
                          const std::vector<std::string>& names = {}) {
    std::vector<Link> links;
    for (const OutputLink& l : targets.Links(line, names))
        links.push_back(Link{l.Begin, l.End, l.File, l.Line, l.Column});
    return links;
}

} // namespace

// Only paths of existing files are links: relative ones against the working folder,
// absolute ones as they stand; folders and missing files are not.
TEST_F(LinkFolder, ExistingFilesAreLinks) {
    LinkTargets targets;
    targets.UseFolder(folder_.Path());
    const std::string absolute = Full("my file.c");
    const struct {
        std::string Line;
        std::vector<Link> Found;
    } cases[] = {
        {"a.c:12: error", {{0, 6, Full("a.c"), 12, 0}}},
        {"sub/b.py(3,4): x", {{0, 13, Full("sub/b.py"), 3, 4}}},
        {"  File \"my file.c\", line 7", {{2, 26, Full("my file.c"), 7, 0}}},
        {"\"my file.c\":2:1", {{0, 15, Full("my file.c"), 2, 1}}},
        {absolute + ":5: error", {{0, absolute.size() + 2, absolute, 5, 0}}},
        {"missing.c:3 dir:4 sub:5 a.c:6", {{24, 29, Full("a.c"), 6, 0}}},
        {"wrote out.txt", {{6, 13, Full("out.txt"), 0, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinksOf(targets, c.Line, {"out.txt"}), c.Found) << c.Line;
}

// Code page 932 names whose trail bytes are 0x5C and 0x7C, as Windows names them.
TEST_F(LinkFolder, Cp932NamesOnWindows) {
    if (HostPathStyle() != PathStyle::Windows)
        GTEST_SKIP() << "code page 932 names are Windows names";
    const std::string name = "\x95\x5C\x83\x7C.c"; // 表ポ.c
    WriteWholeFile(folder_ / name, "x\n");
    ASSERT_TRUE(IsExistingFile(folder_ / name));
    LinkTargets targets;
    targets.UseFolder(folder_.Path());
    EXPECT_EQ(LinksOf(targets, "e " + name + ":3: x"),
              (std::vector<Link>{{2, 2 + name.size() + 2, folder_ / name, 3, 0}}));
}

// Each distinct path is asked about once, until the folder changes or a run begins.
TEST_F(LinkFolder, EachPathIsLookedUpOnce) {
    LinkTargets targets;
    targets.UseFolder(folder_.Path());
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(targets.Links("a.c:" + std::to_string(i + 1) + " missing.c:1").size(), 1u);
    EXPECT_EQ(targets.Lookups(), 2u);
    targets.UseFolder(folder_.Path());
    targets.Links("a.c:1");
    EXPECT_EQ(targets.Lookups(), 2u);

    // Another folder: the same name is another file.
    targets.UseFolder(folder_ / "sub");
    EXPECT_TRUE(targets.Links("a.c:1").empty());
    EXPECT_EQ(targets.Links("b.py:1").size(), 1u);
    EXPECT_EQ(targets.Lookups(), 4u);

    // A new run may have made the file.
    WriteWholeFile(folder_ / Host("sub/a.c"), "x\n");
    EXPECT_TRUE(targets.Links("a.c:1").empty());
    targets.Forget();
    EXPECT_EQ(targets.Links("a.c:1").size(), 1u);
    EXPECT_EQ(targets.Lookups(), 5u);
}
