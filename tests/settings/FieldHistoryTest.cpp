// The fields' histories on real files: values of any bytes read back as recorded, each list
// newest first without repeats and cut to its length, empty values skipped, input texts in
// private files of their own that go once they drop off, and two writers keeping each
// other's entries.
#include "FieldHistory.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Builds prefix+to down to prefix+from, newest first as the history lists them; Numbered("p", 6,
// 25) gives p25, p24, …, p6, twenty values.
std::vector<std::string> Numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> values;
    for (int i = to; i >= from; --i)
        values.push_back(prefix + std::to_string(i));
    return values;
}

TEST(FieldHistory, AnyBytesComeBackAsRecorded) {
    TemporaryFolder folder;
    const std::string values[] = {
        "plain",
        " blank at both ends ",
        "\"quoted\"",
        "'single'",
        "back\\slash\\",
        "\\x41 looks like an escape",
        "tab\there",
        "line\r\nbreaks\nand\rmore",
        "\xff\xfe not UTF-8 \x80",
        "\x83\x5c\x95\x5c", // CP932 with 0x5C trail bytes
        "日本語のパラメータ -o ＝",
        "a=b; c [d]",
        "\\",
        " ",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        // Escaping and unescaping must give back the exact bytes, including invalid UTF-8, CP932
        // trail bytes and lone backslashes.
        EXPECT_EQ(UnescapeHistoryValue(EscapeHistoryValue(value)), value);
        // The escaped form holds no CR or LF, so each value stays on one line of the stored file.
        EXPECT_EQ(EscapeHistoryValue(value).find_first_of("\r\n"), std::string::npos);
        // Each step uses a fresh FieldHistory, so what is read back comes from the files on disk.
        ASSERT_TRUE(FieldHistory(folder.Path()).Record({{{"Edit2", value}}, value}));
        EXPECT_EQ(FieldHistory(folder.Path()).Values("Edit2").front(), value);
        const std::vector<InputHistoryEntry> inputs = FieldHistory(folder.Path()).Inputs();
        ASSERT_FALSE(inputs.empty());
        EXPECT_EQ(FieldHistory::InputText(inputs.front()), value);
        // Size counts bytes, so the multibyte values are compared by their byte length.
        EXPECT_EQ(inputs.front().Size, value.size());
    }
}

TEST(FieldHistory, ListsAreNewestFirstWithoutRepeatsAndCut) {
    TemporaryFolder folder;
    FieldHistory history(folder.Path());
    for (int i = 1; i <= 25; ++i)
        ASSERT_TRUE(history.Record(
            {{{"Edit1", "p" + std::to_string(i)}, {"Edit3", ""}}, "input " + std::to_string(i)}));
    // Twenty-five records leave the twenty newest field values, p25 down to p6, while the input
    // list keeps only input 25 down to input 16.
    EXPECT_EQ(history.Values("Edit1"), Numbered("p", 6, 25));
    EXPECT_TRUE(history.Values("Edit3").empty()); // empty values are not recorded
    std::vector<std::string> firstLines;
    for (const InputHistoryEntry& entry : history.Inputs())
        firstLines.push_back(entry.FirstLine);
    EXPECT_EQ(firstLines, Numbered("input ", 16, 25));
    // The texts that dropped off are gone from the disk: they may hold secrets.
    std::size_t files = 0;
    // One file per kept input, so a count equal to kInputHistoryLength shows the texts that
    // dropped off were deleted.
    for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator(folder / "inputs"))
        ++files;
    EXPECT_EQ(files, kInputHistoryLength);

    // A value used again moves to the front, once; an empty input changes nothing.
    ASSERT_TRUE(history.Record({{{"Edit1", "p10"}}, ""}));
    std::vector<std::string> expected = Numbered("p", 6, 25);
    // Index 15 of p25…p6 holds p10, which leaves its old place before going to the front, so the
    // list stays twenty long.
    expected.erase(expected.begin() + 15);
    expected.insert(expected.begin(), "p10");
    EXPECT_EQ(history.Values("Edit1"), expected);
    // The empty input recorded with p10 adds no entry and removes none.
    EXPECT_EQ(history.Inputs().size(), kInputHistoryLength);
    EXPECT_EQ(history.Inputs().front().FirstLine, "input 25");
}

TEST(FieldHistory, TwoWritersKeepEachOthersEntries) {
    TemporaryFolder folder;
    // Two objects on one folder act as two writers; each Record must merge with what the other
    // wrote rather than overwrite it.
    FieldHistory first(folder.Path()), second(folder.Path());
    ASSERT_TRUE(first.Record({{{"Edit1", "a"}, {"Edit2", "-x"}}, "one"}));
    ASSERT_TRUE(second.Record({{{"Edit1", "b"}, {"Edit6", "/tmp"}}, "two"}));
    ASSERT_TRUE(first.Record({{{"Edit1", "c"}}, "three"}));
    for (const FieldHistory* history : {&first, &second}) {
        // Records alternate between the writers, yet both see c, b, a and each other's fields.
        EXPECT_EQ(history->Values("Edit1"), (std::vector<std::string>{"c", "b", "a"}));
        EXPECT_EQ(history->Values("Edit2"), std::vector<std::string>{"-x"});
        EXPECT_EQ(history->Values("Edit6"), std::vector<std::string>{"/tmp"});
        EXPECT_EQ(history->Inputs().size(), 3u);
    }
}

TEST(FieldHistory, AFileEditedByHandNamesNothingOutsideItsFolder) {
    TemporaryFolder folder;
    WriteWholeFile(folder / "secret.txt", "not an input");
    std::filesystem::create_directory(folder / "inputs");
    // The Memo1 entries name a file outside the folder and a name not of the expected form; both
    // are dropped. Edit1's stored value unescapes \x20 to a blank and keeps the trailing lone
    // backslash.
    WriteWholeFile(folder / "fields.ini",
                   "[Memo1]\n1=../secret.txt\n2=input-00000000000000zz.txt\n[Edit1]\n1=\\x20x\\\n");
    FieldHistory history(folder.Path());
    EXPECT_TRUE(history.Inputs().empty());
    EXPECT_EQ(history.Values("Edit1"), std::vector<std::string>{" x\\"});
}

TEST(FieldHistory, NothingIsKeptWithoutAFolderAndTooLargeInputsAreSkipped) {
    // With an empty folder path there is nowhere to store, so Record fails and reads give nothing.
    EXPECT_FALSE(FieldHistory("").Record({{{"Edit1", "a"}}, "b"}));
    EXPECT_TRUE(FieldHistory("").Values("Edit1").empty());
    TemporaryFolder folder;
    FieldHistory history(folder.Path());
    // An input one byte over kInputHistoryMaxBytes is skipped, yet Record still succeeds and keeps
    // the field value.
    ASSERT_TRUE(history.Record({{{"Edit1", "a"}}, std::string(kInputHistoryMaxBytes + 1, 'x')}));
    EXPECT_TRUE(history.Inputs().empty());
    EXPECT_EQ(history.Values("Edit1"), std::vector<std::string>{"a"});
}

#ifndef _WIN32
TEST(FieldHistory, TheFilesAreTheUsersAlone) {
    TemporaryFolder folder;
    const std::string state = folder / "state";
    // The state folder does not exist yet; Record creates it and the inputs folder inside it.
    ASSERT_TRUE(FieldHistory(state).Record({{{"Edit2", "--password=x"}}, "secret\n"}));
    const struct {
        std::string Path;
        mode_t Mode;
    } cases[] = {
        {state, 0700},
        {state + "/inputs", 0700},
        {state + "/fields.ini", 0600},
        {FieldHistory(state).Inputs().at(0).File, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        struct stat info {};
        ASSERT_EQ(::stat(c.Path.c_str(), &info), 0);
        // Only the permission bits are compared: folders 0700 and files 0600, so only the owner
        // can open them.
        EXPECT_EQ(info.st_mode & 0777, c.Mode);
    }
}
#endif

} // namespace
