// The per-user list of recent settings files: order, repeats and the cap of ten, names
// kept as bytes, two writers sharing the file, and damaged files read as an empty list.
#include "RecentFiles.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "UserStateFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

#ifdef _WIN32
const char* const kStateVariable = "LOCALAPPDATA";
// CP932: "ソ" ends in 0x5C, the byte of the path separator.
const std::string kOddName = "C:\\jobs\\\x83\x5C\\a&b.ini";
#else
const char* const kStateVariable = "XDG_STATE_HOME";
// Not UTF-8.
const std::string kOddName = "/jobs/\xFF\xFE\x80/a&b=c;d.ini";
#endif

// "/jobs/N.ini" for N from `from` to `to`, either way.
Names Numbered(int from, int to) {
    Names names;
    for (int n = from;; n += from <= to ? 1 : -1) {
        names.push_back("/jobs/" + std::to_string(n) + ".ini");
        if (n == to)
            return names;
    }
}

TEST(RecentFiles, NewestFirstWithoutRepeatsAndAtMostTen) {
    const struct {
        const char* Name;
        Names Added;
        Names Expected;
    } cases[] = {
        {"one", {"/a.ini"}, {"/a.ini"}},
        {"newest first", {"/a.ini", "/b.ini", "/c.ini"}, {"/c.ini", "/b.ini", "/a.ini"}},
        {"a repeat moves to the top", {"/a.ini", "/b.ini", "/a.ini"}, {"/a.ini", "/b.ini"}},
        {"compared as bytes", {"/a.ini", "/A.ini", "/a.ini "}, {"/A.ini", "/a.ini"}},
        {"eleven keep the ten newest", Numbered(1, 11), Numbered(11, 2)},
        {"names that would not read back are not kept",
         {"/a.ini", " /lead.ini", "/b\n.ini", "", std::string(3000, 'x')},
         {"/a.ini"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const std::string path = folder / "recent.ini";
        Names list;
        for (const std::string& name : c.Added)
            EXPECT_TRUE(AddRecentFile(path, name, list));
        EXPECT_EQ(list, c.Expected);
        EXPECT_EQ(ReadRecentFiles(path), c.Expected);
    }
}

TEST(RecentFiles, NamesSurviveAsBytesAndRemovalLeavesTheRest) {
    TempFolder folder;
    const std::string path = folder / "recent.ini";
    Names list;
    ASSERT_TRUE(AddRecentFile(path, "/first.ini", list));
    ASSERT_TRUE(AddRecentFile(path, kOddName, list));
    ASSERT_TRUE(AddRecentFile(path, "/last.ini", list));
    EXPECT_EQ(ReadRecentFiles(path), (Names{"/last.ini", kOddName, "/first.ini"}));
    ASSERT_TRUE(RemoveRecentFile(path, kOddName, list));
    EXPECT_EQ(list, (Names{"/last.ini", "/first.ini"}));
    EXPECT_EQ(ReadRecentFiles(path), list);
    // Removing a name that is not there changes nothing.
    ASSERT_TRUE(RemoveRecentFile(path, "/other.ini", list));
    EXPECT_EQ(ReadRecentFiles(path), (Names{"/last.ini", "/first.ini"}));
}

TEST(RecentFiles, TwoWritersKeepEachOthersEntries) {
    TempFolder folder;
    const std::string path = folder / "recent.ini";
    Names first, second;
    ASSERT_TRUE(AddRecentFile(path, "/one.ini", first));
    ASSERT_TRUE(AddRecentFile(path, "/two.ini", second));
    // The first writer's old list does not hold /two.ini; its next change still keeps it.
    ASSERT_TRUE(AddRecentFile(path, "/three.ini", first));
    EXPECT_EQ(first, (Names{"/three.ini", "/two.ini", "/one.ini"}));
    ASSERT_TRUE(RemoveRecentFile(path, "/one.ini", second));
    EXPECT_EQ(ReadRecentFiles(path), (Names{"/three.ini", "/two.ini"}));
}

TEST(RecentFiles, ADamagedOrMissingFileIsAnEmptyListAndTakesNewNames) {
    const struct {
        const char* Name;
        const char* Contents; // nullptr: no file
        Names Expected;
    } cases[] = {
        {"no file", nullptr, {}},
        {"binary junk", "\x01\xff\xfe[Recent\n=\n\x80", {}},
        {"gaps and repeats",
         "[recent]\r\nFile1=\r\nfile3 = /a.ini \r\nFile4=/a.ini\r\nFile9=/b",
         {"/a.ini", "/b"}},
        {"keys past ten", "[Recent]\nFile11=/x.ini\nFile0=/y.ini\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const std::string path = folder / "recent.ini";
        if (c.Contents)
            WriteBytes(path, c.Contents);
        EXPECT_EQ(ReadRecentFiles(path), c.Expected);
        Names list;
        EXPECT_TRUE(AddRecentFile(path, "/new.ini", list));
        EXPECT_EQ(list.front(), "/new.ini");
        EXPECT_EQ(ReadRecentFiles(path), list);
    }
    // A folder where the file should be: nothing read, and the store fails.
    TempFolder folder;
    Names list;
    EXPECT_EQ(ReadRecentFiles(folder.Path()), Names{});
    EXPECT_FALSE(AddRecentFile(folder.Path(), "/a.ini", list));
    EXPECT_EQ(list, Names{"/a.ini"});
    EXPECT_EQ(ReadRecentFiles(""), Names{});
}

TEST(RecentFiles, TheFileLiesInTheUsersStateFolder) {
    TempFolder folder;
    EnvironmentKeeper keep(kStateVariable);
    RestoreEnvironment(kStateVariable, (folder / "state").c_str());
    EXPECT_EQ(RecentFilesPath(), UserStateFile("recent.ini"));
    EXPECT_EQ(std::filesystem::path(RecentFilesPath()).filename(), "recent.ini");
}

} // namespace
