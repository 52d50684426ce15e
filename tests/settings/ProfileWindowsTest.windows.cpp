// The profile layer on Windows files: line breaks, code page 932 text, and files that
// cannot be written.
#include "JobSettings.h"
#include "ProfileFile.h"
#include "SettingsFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

// One file's bytes before and after writing K=v into section S.
struct LineBreakCase {
    const char* name;
    std::string before; // the file's contents, or "<none>" for no file
    std::string after;
};

class WindowsLineBreaks : public testing::TestWithParam<LineBreakCase> {};

// Each case writes the same key, so only the file's prior bytes decide how the result is laid out.
TEST_P(WindowsLineBreaks, NewLinesFollowTheFileOrTheSystem) {
    TempFolder folder;
    const std::string path = folder / "job.ini";
    const LineBreakCase& c = GetParam();
    if (c.before != "<none>")
        WriteBytes(path, c.before);
    ASSERT_TRUE(WriteProfileString("S", "K", "v", path));
    EXPECT_EQ(ReadBytes(path), c.after);
}

// New lines copy the file's own breaks, LF or CR LF, and use CR LF when the file has none. A file
// ending without a break ends without one after the key is added, and a lone CR ending the last
// line becomes CR LF before a section is added.
INSTANTIATE_TEST_SUITE_P(
    Files, WindowsLineBreaks,
    testing::Values(LineBreakCase{"NewFile", "<none>", "[S]\r\nK=v\r\n"},
                    LineBreakCase{"EmptyFile", "", "[S]\r\nK=v\r\n"},
                    LineBreakCase{"OneLineWithout", "[S]", "[S]\r\nK=v"},
                    LineBreakCase{"OtherSectionWithout", "[A]\r\nx=1\r",
                                  "[A]\r\nx=1\r\n[S]\r\nK=v\r\n"},
                    LineBreakCase{"FileWithLF", "[A]\nx=1\n", "[A]\nx=1\n[S]\nK=v\n"},
                    LineBreakCase{"FileWithCRLF", "[S]\r\nA=1\r\n", "[S]\r\nA=1\r\nK=v\r\n"},
                    LineBreakCase{"ValueReplaced", "[S]\nK=old\n", "[S]\nK=v\n"}),
    [](const testing::TestParamInfo<LineBreakCase>& row) { return row.param.name; });

// Both the file name and the value are code page 932 bytes; the file must hold the value's exact
// bytes, with no change of encoding.
TEST(WindowsProfile, CodePage932NamesAndValuesRoundTrip) {
    TempFolder folder;
    const std::string path = folder / "\x8D\xEC\x8B\xC6.ini"; // 作業.ini
    // Each of the two non-ASCII characters has 0x5C, the backslash byte, as its second byte, so
    // treating each byte alone as a possible backslash would split them.
    const std::string value = "C:\\\x83\x5C\\\x95\x5C.txt";   // C:\ソ\表.txt
    ASSERT_TRUE(WriteProfileString("Setting", "OutputFile", value, path));
    // Section and key are looked up in another case than they were written.
    EXPECT_EQ(ReadProfileString("setting", "outputfile", path), value);
    EXPECT_EQ(ReadBytes(path), "[Setting]\r\nOutputFile=" + value + "\r\n");
}

TEST(WindowsProfile, AFolderOrAMissingFileReadsAsMissing) {
    TempFolder folder;
    EXPECT_EQ(ReadProfileString("S", "K", folder.Path()), std::nullopt);
    EXPECT_EQ(ReadProfileString("S", "K", folder / "absent.ini"), std::nullopt);
    // Writing to a folder's own path fails with false rather than throwing.
    EXPECT_FALSE(WriteProfileString("S", "K", "v", folder.Path()));
}

// A read-only file must make the write return false and keep its bytes.
TEST(WindowsProfile, AReadOnlyFileIsRefusedAndKept) {
    TempFolder folder;
    const std::string path = folder / "locked.ini";
    WriteBytes(path, "[S]\r\nK=old\r\n");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // EXPECT_FALSE, not ASSERT_FALSE, so the attribute is cleared on the next line whether or not
    // the write failed.
    EXPECT_FALSE(WriteProfileString("S", "K", "new", path));
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(path), "[S]\r\nK=old\r\n");
}

// The file is rewritten with its hidden attribute kept, and a count of one entry in the folder
// shows that no temporary or backup file is left beside it.
TEST(WindowsProfile, ReplacingKeepsTheFilesAttributesAndLeavesNothingBeside) {
    TempFolder folder;
    const std::string path = folder / "hidden.ini";
    WriteBytes(path, "[S]\r\nK=old\r\n");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(WriteProfileString("S", "K", "new", path));
    EXPECT_EQ(ReadBytes(path), "[S]\r\nK=new\r\n");
    EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

// A file with a second name (a hard link) is rewritten in place: both names keep showing
// the one file, with the new value, and nothing is left beside them.
TEST(WindowsProfile, AFileWithTwoNamesIsRewrittenForBoth) {
    // After each write, both names must show the same bytes; a new file put under one name would
    // leave the other name with the old bytes.
    TempFolder folder;
    const std::string path = folder / "job.ini";
    const std::string other = folder / "other.ini";
    WriteBytes(path, "[S]\r\nK=a much longer old value\r\n[T]\r\nX=1\r\n");
    ASSERT_TRUE(CreateHardLinkA(other.c_str(), path.c_str(), nullptr));
    // The first write shrinks the file and the second, through the other name, makes it longer, so
    // both directions are checked.
    ASSERT_TRUE(WriteProfileString("S", "K", "new", path));
    EXPECT_EQ(ReadBytes(path), "[S]\r\nK=new\r\n[T]\r\nX=1\r\n");
    EXPECT_EQ(ReadBytes(other), ReadBytes(path));
    ASSERT_TRUE(WriteProfileString("T", "Y", "an added value longer than before", other));
    EXPECT_EQ(ReadBytes(path),
              "[S]\r\nK=new\r\n[T]\r\nX=1\r\nY=an added value longer than before\r\n");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    // Two entries, the two names of the one file, and nothing else left beside them.
    EXPECT_EQ(files, 2);
}

// Saving into a missing folder must throw EIniFileException, whose message is the path, a space
// and a fixed text.
TEST(WindowsProfile, AMissingFolderFailsTheSaveWithItsMessage) {
    TempFolder folder;
    const std::string path = folder / "no-folder\\job.ini";
    JobSettings job;
    JobSettingsControls controls(job);
    try {
        SaveSettings(path, controls);
        // Reached only if no exception came; any other exception type leaves the test uncaught and
        // fails it too.
        FAIL() << "no exception";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(std::string(error.what()),
                  path + " \x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1");
    }
}

} // namespace
