// The per-user view options file: what a missing, unreadable or odd file gives, writing
// and reading back with the file's other lines kept, the folders made on the way, and
// where the file lies for the user's environment.
#include "ViewOptions.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "UserStateFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

#ifdef _WIN32
constexpr bool kOverwriteByDefault = false;
const char* const kStateVariable = "LOCALAPPDATA";
const char* const kOurFolder = "Velbrask";
#else
// These constants let the same expectations hold on both platforms.
constexpr bool kOverwriteByDefault = true;
const char* const kStateVariable = "XDG_STATE_HOME";
const char* const kOurFolder = "velbrask";
#endif

// Expected -1 stands for the platform's default. Section and key names match without regard to
// case, and blanks and CR LF are accepted. "0x0" counts as a number, while a non-number, an empty
// value or a key in another section gives the default.
TEST(ViewOptions, TheDefaultIsThePlatformsAndStandsForAnythingUnreadable) {
    EXPECT_EQ(DefaultViewOptions().OverwriteLines, kOverwriteByDefault);
    TempFolder folder;
    const struct {
        const char* Name;
        const char* Contents; // nullptr: no file
        int Expected;         // -1: the default
    } cases[] = {
        {"no file", nullptr, -1},
        {"empty", "", -1},
        {"off", "[View]\nOverwriteLines=0\n", 0},
        {"on, CR LF, blanks, case", "[view]\r\n overwritelines = 1 \r\n", 1},
        {"hexadecimal off", "[View]\nOverwriteLines=0x0\n", 0},
        {"not a number", "[View]\nOverwriteLines=yes\n", -1},
        {"empty value", "[View]\nOverwriteLines=\n", -1},
        {"other section", "[Other]\nOverwriteLines=0\n[View]\nOther=0\n", -1},
        {"binary junk", "\x01\xff\xfe[View\n=\n\x80", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = folder / "view.ini";
        // The file is removed first so that one row's file never reaches a row expecting none.
        // Removing a missing file is not an error.
        std::filesystem::remove(path);
        if (c.Contents)
            WriteBytes(path, c.Contents);
        const bool expected = c.Expected < 0 ? kOverwriteByDefault : c.Expected == 1;
        EXPECT_EQ(ReadViewOptions(path).OverwriteLines, expected);
    }
    // A folder where the file should be, and no path at all.
    EXPECT_EQ(ReadViewOptions(folder.Path()).OverwriteLines, kOverwriteByDefault);
    EXPECT_EQ(ReadViewOptions("").OverwriteLines, kOverwriteByDefault);
}

TEST(ViewOptions, WrittenValuesReadBackAndTheFilesOtherLinesStay) {
    TempFolder folder;
    const std::string path = folder / "view.ini";
    WriteBytes(path, "; mine\n[View]\nOther=7\nOverwriteLines=1\n[More]\nA=1\n");
    for (const bool on : {false, true, false}) {
        // The first member is OverwriteLines and the second NotifyRunEnd, as the two reads show.
        ASSERT_TRUE(WriteViewOptions(path, ViewOptions{on, !on}));
        EXPECT_EQ(ReadViewOptions(path).OverwriteLines, on);
        EXPECT_EQ(ReadViewOptions(path).NotifyRunEnd, !on);
    }
    // The last round wrote false, so OverwriteLines is rewritten in place. The new NotifyRunEnd
    // key is added at the end of [View], before [More], and the comment and other section stay.
    EXPECT_EQ(ReadBytes(path),
              "; mine\n[View]\nOther=7\nOverwriteLines=0\nNotifyRunEnd=1\n[More]\nA=1\n");
}

// "終了を通知する" is on unless the file says otherwise.
TEST(ViewOptions, TheRunEndNoticeIsOnUnlessTheFileTurnsItOff) {
    TempFolder folder;
    const struct {
        const char* Contents; // nullptr: no file
        bool Expected;
    } cases[] = {
        {nullptr, true},
        {"[View]\nOverwriteLines=0\n", true},
        {"[View]\nNotifyRunEnd=0\n", false},
        {"[View]\nNotifyRunEnd=1\n", true},
        {"[View]\nNotifyRunEnd=no\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Contents ? c.Contents : "no file");
        const std::string path = folder / "view.ini";
        std::filesystem::remove(path);
        if (c.Contents)
            WriteBytes(path, c.Contents);
        // Only a numeric 0 turns the notice off; "no" is no number, so the notice stays on.
        EXPECT_EQ(ReadViewOptions(path).NotifyRunEnd, c.Expected);
    }
}

TEST(ViewOptions, TheMissingFoldersAreMadeAndABlockedOneFailsTheWrite) {
    TempFolder folder;
    // folder / "a" yields a string, and the platform separator is added by hand so that neither
    // "a" nor "b" exists before the write.
    const std::string deep = folder / "a" + kPathSeparator + "b" + kPathSeparator + "view.ini";
    ASSERT_TRUE(WriteViewOptions(deep, ViewOptions{!kOverwriteByDefault}));
    EXPECT_EQ(ReadViewOptions(deep).OverwriteLines, !kOverwriteByDefault);

    // A file stands where the folder should be: the write fails and changes nothing.
    WriteBytes(folder / "file", "x");
    // A file stands where a folder is needed, so the write returns false and the file keeps its
    // byte "x".
    const std::string blocked = folder / "file" + kPathSeparator + "view.ini";
    EXPECT_FALSE(WriteViewOptions(blocked, ViewOptions{true}));
    EXPECT_EQ(ReadBytes(folder / "file"), "x");
    EXPECT_FALSE(WriteViewOptions("", ViewOptions{true}));
}

TEST(ViewOptions, TheFileLiesInTheUsersStateFolder) {
    TempFolder folder;
    // EnvironmentKeeper puts the variable back at the end of the test. The "state" folder does not
    // exist yet, and the folders on the way are in place once the write succeeds.
    EnvironmentKeeper keep(kStateVariable);
    RestoreEnvironment(kStateVariable, (folder / "state").c_str());
    const std::string path = ViewStatePath();
    const std::string expectedFolder = folder / "state" + kPathSeparator + kOurFolder;
    EXPECT_EQ(UserStateFolder(), expectedFolder);
    EXPECT_EQ(path, expectedFolder + kPathSeparator + "view.ini");
    ASSERT_TRUE(WriteViewOptions(path, ViewOptions{!kOverwriteByDefault}));
    EXPECT_TRUE(std::filesystem::is_directory(expectedFolder));
    EXPECT_EQ(ReadViewOptions(path).OverwriteLines, !kOverwriteByDefault);
}

} // namespace
