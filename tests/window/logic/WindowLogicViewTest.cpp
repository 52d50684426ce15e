// The 表示 menu's "行を上書き表示" (remembered in the user's view file, a failed store
// reported once), "受信したままのバイトを保存..." of the output boxes (the run's capture byte
// for byte), with real children, files and folders.
#include "OutputCapture.h"
#include "ScriptedFrontEnd.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A window made with the user's state folder in a temporary folder.
class WindowLogicViewTest : public ::testing::Test {
  protected:
    void SetUp() override { UseStateFolder(folder_ / "state"); }
    void UseStateFolder(const std::string& folder) {
        RestoreEnvironment("XDG_STATE_HOME", folder.c_str());
    }
    std::unique_ptr<ScriptedFrontEnd> NewWindow() {
        auto front = std::make_unique<ScriptedFrontEnd>();
        front->Logic->FormCreate();
        return front;
    }
    std::string ViewFile() const { return folder_ / "state" + "/velbrask/view.ini"; }

    TemporaryFolder folder_;
    EnvironmentKeeper stateKeeper_{"XDG_STATE_HOME"};
    CurrentFolderKeeper folderKeeper_;
};

TEST_F(WindowLogicViewTest, OverwriteLinesIsSwitchedShownAndRememberedForTheUser) {
    // On by default on Linux, with nothing stored yet.
    auto first = NewWindow();
    EXPECT_TRUE(first->Logic->OverwriteLines());
    EXPECT_TRUE(first->MenuChecks["N3"]);
    first->Raise("N3", WindowEvent::Click);
    EXPECT_FALSE(first->Logic->OverwriteLines());
    EXPECT_FALSE(first->MenuChecks["N3"]);
    EXPECT_EQ(ReadWholeFile(ViewFile()), "[View]\nOverwriteLines=0\nNotifyRunEnd=1\n");
    EXPECT_TRUE(first->Messages.empty());

    // The next window (another job, another settings file) starts as the user left it.
    auto second = NewWindow();
    EXPECT_FALSE(second->Logic->OverwriteLines());
    EXPECT_FALSE(second->MenuChecks["N3"]);
    second->Raise("N3", WindowEvent::Click);
    EXPECT_TRUE(NewWindow()->Logic->OverwriteLines());
}

TEST_F(WindowLogicViewTest, AViewFileThatCannotBeWrittenIsReportedOnce) {
    // A file stands where the state folder should be made.
    WriteWholeFile(folder_ / "state", "not a folder");
    auto front = NewWindow();
    for (const bool expected : {false, true, false}) {
        front->Raise("N3", WindowEvent::Click);
        EXPECT_EQ(front->Logic->OverwriteLines(), expected);
        EXPECT_EQ(front->MenuChecks["N3"], expected);
    }
    ASSERT_EQ(front->Messages.size(), 1u);
    EXPECT_NE(front->Messages[0].find(ViewFile()), std::string::npos) << front->Messages[0];
    EXPECT_EQ(ReadWholeFile(folder_ / "state"), "not a folder");
}

// A run writes colours, a progress line and CRs; each box's raw save then writes exactly
// the bytes its capture holds, not the box's text, which the user has edited meanwhile.
TEST_F(WindowLogicViewTest, TheRawSaveWritesTheCapturedBytes) {
    auto front = NewWindow();
    // Nothing has run yet: nothing to save, and no dialog.
    front->Raise("Memo2", WindowEvent::SaveRawAs);
    EXPECT_EQ(front->Messages.size(), 1u);
    EXPECT_TRUE(front->FileRequests.empty());

    // "\x1b[31mred\x1b[0m\r\n" to standard output, "50%\r100%\r\n" to standard error.
    front->SetText(SettingKey::ExeFile, HELPER_WRITE_STREAMS);
    front->SetText(SettingKey::Para,
                   "outhex=1b5b33316d7265641b5b306d0d0a errhex=3530250d313030250d0a");
    front->SetText(SettingKey::Folder, folder_.Path());
    front->Logic->RunGuarded([&] { front->Logic->Button7Click(); });
    ASSERT_TRUE(front->Errors.empty()) << front->Errors.front();
    const TimedOutput& shown = front->Logic->ShownOutput();
    ASSERT_TRUE(shown.Output && shown.Error);
    front->Boxes[OutputBox::Output].Text = "edited";
    front->Boxes[OutputBox::Error].Text = "edited";

    const struct {
        const char* Memo;
        std::shared_ptr<OutputCapture> Capture;
        const char* Proposed;
        const char* Written;
    } cases[] = {
        {"Memo2", shown.Output, "stdout-raw.txt", "\x1b[31mred\x1b[0m"},
        {"Memo3", shown.Error, "stderr-raw.txt", "50%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Memo);
        const std::string path = folder_ / (std::string(c.Memo) + ".raw");
        front->FileAnswers.push_back(std::vector<std::string>{path});
        front->Raise(c.Memo, WindowEvent::SaveRawAs);
        ASSERT_TRUE(front->TickUntilOff());
        EXPECT_EQ(front->FileRequests.back().FileName, c.Proposed);
        EXPECT_EQ(front->FileRequests.back().Title, "受信したままのバイトを保存");
        std::string held(c.Capture->Size(), '\0');
        c.Capture->Read(0, held.size(), held.data());
        EXPECT_EQ(ReadWholeFile(path), held);
        EXPECT_EQ(held.rfind(c.Written, 0), 0u) << held;
        EXPECT_EQ(front->Status, "保存しました: " + path);
    }
    // The box's own save still writes the box's text.
    const std::string boxPath = folder_ / "box.txt";
    front->FileAnswers.push_back(std::vector<std::string>{boxPath});
    front->Raise("Memo2", WindowEvent::SaveAs);
    ASSERT_TRUE(front->TickUntilOff());
    EXPECT_EQ(ReadWholeFile(boxPath), "edited");
}

} // namespace
