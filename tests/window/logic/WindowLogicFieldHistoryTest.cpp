// The fields' histories through the window logic, with real children and the user's state
// folder in a temporary folder: what an Execute records, what a field's drop-down and the
// input box's menu offer, what taking one does, and a store that cannot be written.
#include "FieldHistory.h"
#include "ProgramFolder.h"
#include "ScriptedFrontEnd.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Values = std::vector<std::string>;

// Histories are written under the user's state folder. SetUp points XDG_STATE_HOME into the
// temporary folder. stateKeeper_ is built before SetUp runs, so it holds the value from before the
// test.
class WindowLogicFieldHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override { RestoreEnvironment("XDG_STATE_HOME", (folder_ / "state").c_str()); }
    // Takes the front end as an argument so that two windows can record into the same store. The
    // helper echoes the input box, so each run has real standard input to record.
    void Execute(ScriptedFrontEnd& front, const std::string& parameters, const std::string& input) {
        front.SetText(SettingKey::ExeFile, HELPER_ECHO_STDIN);
        front.SetText(SettingKey::Para, parameters);
        front.SetText(SettingKey::Folder, folder_.Path());
        front.Input = input;
        front.Logic->RunGuarded([&front] { front.Logic->Button7Click(); });
    }

    TemporaryFolder folder_;
    EnvironmentKeeper stateKeeper_{"XDG_STATE_HOME"};
    CurrentFolderKeeper folderKeeper_;
    ScriptedFrontEnd front_;
};

// The parameter runs "-a", "", "-b", "-a" give {"-a","-b"}: newest first, a repeat moved to the
// front, and the empty value not recorded. The program and folder were the same for all four runs,
// so each is kept once.
TEST_F(WindowLogicFieldHistoryTest, EachExecuteIsRecordedNewestFirst) {
    Execute(front_, "-a", "first input\nsecond line\n");
    Execute(front_, "", "");
    Execute(front_, "-b", "other");
    Execute(front_, "-a", "other");
    EXPECT_EQ(front_.Logic->FieldHistoryFor("Edit2"), (Values{"-a", "-b"}));
    EXPECT_EQ(front_.Logic->FieldHistoryFor("Edit1"), Values{HELPER_ECHO_STDIN});
    EXPECT_EQ(front_.Logic->FieldHistoryFor("Edit6"), Values{folder_.Path()});
    // Fields left empty, and controls that are not text fields, offer nothing.
    for (const char* name : {"Edit3", "Edit4", "Edit5", "Memo1", "Button7", "Edit7", "nothing"})
        EXPECT_TRUE(front_.Logic->FieldHistoryFor(name).empty()) << name;
    // "other" was given twice and "" is skipped, leaving two inputs. The first input's label shows
    // only its first line but counts all 24 bytes.
    EXPECT_EQ(front_.Logic->InputHistoryItems(),
              (Values{"other (5 バイト)", "first input (24 バイト)"}));
    EXPECT_TRUE(front_.Messages.size() == 4 && front_.Messages.back() == "終了しました");
}

TEST_F(WindowLogicFieldHistoryTest, AStartThatFailsIsRecordedToo) {
    // Only the program field is set. A start that fails still records what was tried.
    front_.SetText(SettingKey::ExeFile, folder_ / "no such program");
    front_.Logic->RunGuarded([this] { front_.Logic->Button7Click(); });
    EXPECT_EQ(front_.Logic->FieldHistoryFor("Edit1"), Values{folder_ / "no such program"});
}

TEST_F(WindowLogicFieldHistoryTest, TakingAValueReplacesTheFieldAndUpdatesThePreview) {
    Execute(front_, "-old", "");
    Execute(front_, "-new", "");
    front_.SetText(SettingKey::Para, "typed");
    const Values offered = front_.Logic->FieldHistoryFor("Edit2");
    ASSERT_EQ(offered, (Values{"-new", "-old"}));
    // Index 1 of the offered list {"-new","-old"} is "-old". It replaces "typed" whole, and the
    // status preview is rebuilt to show it.
    front_.Logic->TakeFieldHistory("Edit2", 1);
    EXPECT_EQ(front_.Texts[SettingKey::Para], "-old");
    EXPECT_NE(front_.Status.find("-old"), std::string::npos) << front_.Status;
    // Out of range, or a field whose list was never shown: nothing changes.
    front_.Logic->TakeFieldHistory("Edit2", 2);
    front_.Logic->TakeFieldHistory("Edit3", 0);
    EXPECT_EQ(front_.Texts[SettingKey::Para], "-old");
    EXPECT_EQ(front_.Texts[SettingKey::ParaFile], "");
}

TEST_F(WindowLogicFieldHistoryTest, TakingAnInputReplacesTheBoxWhole) {
    // The second text has bytes that are not valid UTF-8 and a "\r\n". Taking it back must restore
    // it byte for byte.
    const std::string texts[] = {"user\npassword\n", "\xff\xfe bytes\r\n as typed"};
    for (const std::string& text : texts)
        Execute(front_, "", text);
    front_.Input = "typed now";
    ASSERT_EQ(front_.Logic->InputHistoryItems().size(), 2u);
    // The newest input is index 0, so index 1 is the first text.
    front_.Logic->TakeInputHistory(1);
    EXPECT_EQ(front_.Input, texts[0]);
    front_.Logic->TakeInputHistory(0);
    EXPECT_EQ(front_.Input, texts[1]);
}

TEST_F(WindowLogicFieldHistoryTest, TwoWindowsKeepEachOthersValues) {
    // Both windows share one store. After the three runs, each window's list holds all three
    // values, newest first, whichever window recorded them.
    ScriptedFrontEnd other;
    Execute(front_, "-mine", "");
    Execute(other, "-theirs", "");
    Execute(front_, "-mine again", "");
    for (ScriptedFrontEnd* window : {&front_, &other})
        EXPECT_EQ(window->Logic->FieldHistoryFor("Edit2"),
                  (Values{"-mine again", "-theirs", "-mine"}));
}

TEST_F(WindowLogicFieldHistoryTest, AStoreThatCannotBeWrittenIsReportedOnceAndTheJobRuns) {
    // A file stands where the state folder should be made.
    WriteWholeFile(folder_ / "state", "not a folder");
    for (int run = 0; run < 2; ++run)
        Execute(front_, "-x", "in");
    // Two runs give three messages: the store failure is reported only on the first run, and each
    // run still shows its end message. Nothing is recorded in the history.
    ASSERT_EQ(front_.Messages.size(), 3u);
    EXPECT_EQ(front_.Messages[0].rfind("入力の履歴を保存できません: ", 0), 0u)
        << front_.Messages[0];
    EXPECT_EQ(front_.Messages[1], "終了しました");
    EXPECT_EQ(front_.Messages[2], "終了しました");
    EXPECT_TRUE(front_.Logic->FieldHistoryFor("Edit2").empty());
}

// The label is the first line with a tab shown as a space, cut to 40 characters with "..."
// appended, followed by the byte size. An empty line is shown as "(空の行)".
TEST(InputHistoryLabel, IsTheFirstLineCutByCharactersWithItsSize) {
    const struct {
        const char* Line;
        std::uint64_t Size;
        TextEncoding Encoding;
        const char* Expected;
    } cases[] = {
        {"short", 5, TextEncoding::Utf8, "short (5 バイト)"},
        {"", 3, TextEncoding::Utf8, "(空の行) (3 バイト)"},
        {"tab\there", 8, TextEncoding::Utf8, "tab here (8 バイト)"},
        {"0123456789012345678901234567890123456789", 40, TextEncoding::Utf8,
         "0123456789012345678901234567890123456789 (40 バイト)"},
        {"0123456789012345678901234567890123456789X", 41, TextEncoding::Utf8,
         "0123456789012345678901234567890123456789... (41 バイト)"},
        // Forty characters of three bytes each, then more: cut between characters.
        {"ああああああああああああああああああああああああああああああああああああああああい", 123,
         TextEncoding::Utf8,
         "ああああああああああああああああああああああああああああああああああああああああ... (123 "
         "バイト)"},
        // CP932: two-byte characters with a 0x5C trail byte are never split.
        {"\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c"
         "\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c"
         "\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c"
         "\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c"
         "\x83\x5c",
         82, TextEncoding::Cp932,
         "\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c"
         "\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c"
         "\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c"
         "\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c\x83\x5c"
         "... (82 バイト)"},
    };
    // The CP932 case has 41 two-byte characters in 82 bytes. The cut falls after 40 whole
    // characters, so no character is split.
    for (const auto& c : cases)
        EXPECT_EQ(InputHistoryLabel(c.Line, c.Size, c.Encoding), c.Expected) << c.Line;
}

} // namespace
