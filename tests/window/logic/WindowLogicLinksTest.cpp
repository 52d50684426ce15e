// The window logic's links: a place in a box's text opens the file named there in the
// editor, against the job's working folder as Execute takes it.
#include "LinkTestSupport.h"
#include "ProgramFolder.h"
#include "ScriptedFrontEnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A front end whose boxes tell the logic their lines.
class LinkFrontEnd : public ScriptedFrontEnd {
  public:
    // Finds the line of Text that holds offset, and where it starts. With Text "compiling\nsub.c:
    // b.c:7: error\n" and offset 12, the newline before it is at 9, so lineStart is 10; the next
    // newline is at 29, so line is "sub.c: b.c:7: error".
    bool OutputLine(OutputBox box, std::size_t offset, std::string& line,
                    std::size_t& lineStart) override {
        const std::string& text = Boxes[box].Text;
        if (offset > text.size())
            return false;
        // Searching from offset - 1 puts an offset that points at a newline on the line that
        // newline ends. Offset 0 is kept apart because offset - 1 would wrap around.
        const std::size_t before = offset == 0 ? std::string::npos : text.rfind('\n', offset - 1);
        lineStart = before == std::string::npos ? 0 : before + 1;
        const std::size_t end = text.find('\n', offset);
        line = text.substr(lineStart, (end == std::string::npos ? text.size() : end) - lineStart);
        return true;
    }
};

class WindowLogicLinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(start_ / "sub");
        WriteWholeFile(start_ / "sub/b.c", "x\n");
        WriteWholeFile(start_ / "sub/out.txt", "x\n");
        RestoreEnvironment("FAKE_EDITOR_LOG", log_.c_str());
        RestoreEnvironment("VELBRASK_EDITOR",
                           (std::string(HELPER_FAKE_EDITOR) + " {file} {line}").c_str());
        // Started in `start_`: the relative folder "sub" is taken against it, wherever
        // the current directory goes later.
        std::filesystem::current_path(start_.Path());
        front_.Logic->FormCreate();
        // With the process now at "/", a folder taken against the current directory would miss
        // sub.
        std::filesystem::current_path("/");
        front_.SetText(SettingKey::Folder, "sub");
    }
    void TearDown() override { StartFolder.clear(); }

    CurrentFolderKeeper folderKeeper_;
    EnvironmentKeeper logVariable_{"FAKE_EDITOR_LOG"};
    EnvironmentKeeper chosen_{"VELBRASK_EDITOR"};
    TemporaryFolder start_;
    TemporaryFolder logFolder_;
    // Declared after logFolder_, so that folder already exists when the log's path is built from
    // it.
    const std::string log_ = logFolder_ / "log";
    LinkFrontEnd front_;
};

} // namespace

TEST_F(WindowLogicLinksTest, APlaceInALinkOpensItsFileAtItsLine) {
    front_.Boxes[OutputBox::Output].Text = "compiling\nsub.c: b.c:7: error\n";
    const std::size_t link = front_.Boxes[OutputBox::Output].Text.find(" b.c") + 1;
    // Before and after the link, and the relative name of a file that is not there.
    EXPECT_FALSE(front_.Logic->OpenLinkAt(OutputBox::Output, link - 1));
    EXPECT_FALSE(front_.Logic->OpenLinkAt(OutputBox::Output, link + 5));
    EXPECT_FALSE(front_.Logic->OpenLinkAt(OutputBox::Output, 12));
    EXPECT_TRUE(front_.Logic->OpenLinkAt(OutputBox::Output, link + 4));
    // The editor runs on its own, so the test waits for its log before reading what it was given.
    EXPECT_EQ(LogLines(WaitForFile(log_)),
              (std::vector<std::string>{"helper_fake_editor", start_ / "sub/b.c", "7"}));
    EXPECT_TRUE(front_.Messages.empty());
}

TEST_F(WindowLogicLinksTest, TheOutputFieldsNameIsALink) {
    front_.SetText(SettingKey::OutputFile, "out.txt");
    front_.Boxes[OutputBox::Error].Text = "wrote out.txt.";
    EXPECT_TRUE(front_.Logic->OpenLinkAt(OutputBox::Error, 6));
    EXPECT_EQ(LogLines(WaitForFile(log_)),
              (std::vector<std::string>{"helper_fake_editor", start_ / "sub/out.txt", "1"}));
}

TEST_F(WindowLogicLinksTest, AnEditorThatCannotStartIsNamedInTheMessage) {
    RestoreEnvironment("VELBRASK_EDITOR", (logFolder_ / "no-such-editor {file}").c_str());
    front_.Boxes[OutputBox::Output].Text = "b.c:1";
    EXPECT_TRUE(front_.Logic->OpenLinkAt(OutputBox::Output, 0));
    ASSERT_EQ(front_.Messages.size(), 1u);
    EXPECT_EQ(front_.Messages[0].rfind("実行できません (2)", 0), 0u) << front_.Messages[0];
    EXPECT_NE(front_.Messages[0].find(logFolder_ / "no-such-editor"), std::string::npos);
}

TEST_F(WindowLogicLinksTest, ARunAndAnotherFolderForgetWhatWasLookedUp) {
    // The first lookup finds new.c missing, and that answer is kept until a run clears what was
    // looked up.
    EXPECT_TRUE(front_.Logic->LinksInLine("new.c:1").empty());
    WriteWholeFile(start_ / "sub/new.c", "x\n");
    EXPECT_TRUE(front_.Logic->LinksInLine("new.c:1").empty()) << "known as missing until a run";
    front_.SetText(SettingKey::ExeFile, HELPER_EXIT_WITH);
    front_.SetText(SettingKey::Para, "0");
    front_.Logic->Button7Click();
    EXPECT_EQ(front_.Logic->LinksInLine("new.c:1").size(), 1u);

    // Changing the folder clears it too, and names are now taken against start_ itself: new.c is
    // not there, but sub/new.c is.
    front_.SetText(SettingKey::Folder, start_.Path());
    EXPECT_TRUE(front_.Logic->LinksInLine("new.c:1").empty());
    EXPECT_EQ(front_.Logic->LinksInLine("sub/new.c:1").size(), 1u);
}
