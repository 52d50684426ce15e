// Execute shows the job's output decoded: a real child's colours and progress lines reach
// the boxes without escapes and with their styles, the run's raw capture keeps every byte,
// and switching "行を上書き表示" renders the boxes anew from the raw bytes, after a run and
// while one runs. Outputs too large to decode at once end in the timer's ticks.
#include "DecodedOutput.h"
#include "OutputCapture.h"
#include "ScriptedFrontEnd.h"
#include "TestFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::string kColoured = "\x1b[31mred\x1b[0m plain\nstep 1\rstep 2\n";

class WindowLogicRenderTest : public ::testing::Test {
  protected:
    // Runs `script` with /bin/sh, and lets the boxes catch up to its end.
    void Run(const std::string& script) {
        WriteWholeFile(folder_ / "job.sh", script);
        front_.SetText(SettingKey::ExeFile, "/bin/sh");
        front_.SetText(SettingKey::Para, "job.sh");
        front_.SetText(SettingKey::Folder, folder_.Path());
        front_.Logic->RunGuarded([this] { front_.Logic->Button7Click(); });
        ASSERT_TRUE(front_.Errors.empty()) << front_.Errors.front();
        ASSERT_TRUE(front_.TickUntilOff());
    }
    std::string& Shown(OutputBox box) { return front_.Boxes[box].Text; }

    CurrentFolderKeeper folderKeeper_;
    TemporaryFolder folder_;
    ScriptedFrontEnd front_;
};

TEST_F(WindowLogicRenderTest, ColouredOutputShowsWithoutEscapesAndKeepsItsRawBytes) {
    front_.Logic->SetOverwriteLines(true);
    Run("printf '\\033[31mred\\033[0m plain\\nstep 1\\rstep 2\\n'\n"
        "printf '\\033[1merr\\n' >&2\n");
    const std::vector<StyleRun>& styles = front_.Boxes[OutputBox::Output].Styles;
    EXPECT_EQ(Shown(OutputBox::Output), "red plain\nstep 2\n");
    EXPECT_EQ(Shown(OutputBox::Error), "err\n");
    EXPECT_EQ(front_.Logic->ShownOutput().Output->Text(), kColoured);
    EXPECT_EQ(front_.Logic->ShownOutput().Error->Text(), "\x1b[1merr\n");
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles[0].Start, 0u);
    EXPECT_EQ(styles[0].End, 3u);
    EXPECT_EQ(styles[0].Style.Foreground, TextColour::FromPalette(1));
}

TEST_F(WindowLogicRenderTest, SwitchingOverwriteRendersTheLastRunAnew) {
    front_.Logic->SetOverwriteLines(true);
    Run("printf '10%%\\r20%%\\r30%%\\ndone\\n'; printf 'a\\rb\\n' >&2");
    EXPECT_EQ(Shown(OutputBox::Output), "30%\ndone\n");
    for (const bool overwrite : {false, true, false}) {
        front_.Logic->SetOverwriteLines(overwrite);
        ASSERT_TRUE(front_.TickUntilOff());
        EXPECT_EQ(Shown(OutputBox::Output), overwrite ? "30%\ndone\n" : "10%\n20%\n30%\ndone\n");
        EXPECT_EQ(Shown(OutputBox::Error), overwrite ? "b\n" : "a\nb\n");
    }
    EXPECT_EQ(front_.Logic->ShownOutput().Output->Text(), "10%\r20%\r30%\ndone\n");
}

// The job waits for a file the test makes once it has switched the option: the lines
// before and after the switch are rendered alike.
TEST_F(WindowLogicRenderTest, SwitchingOverwriteWhileAJobRunsRendersItsWholeOutput) {
    front_.Logic->SetOverwriteLines(true);
    bool switched = false;
    front_.WhileRunning = [&] {
        if (!switched && Shown(OutputBox::Output) == "b\n") {
            switched = true;
            front_.Logic->SetOverwriteLines(false);
            WriteWholeFile(folder_ / "go", "");
        }
    };
    Run("printf 'a\\rb\\n'; while [ ! -e go ]; do sleep 0.01; done; printf 'c\\rd\\n'");
    EXPECT_TRUE(switched);
    EXPECT_EQ(Shown(OutputBox::Output), "a\nb\nc\nd\n");
}

// 10,000 updates of a progress line: the box ends with its last state, whether its
// decoding ended within the run or in the timer's ticks after it.
TEST_F(WindowLogicRenderTest, ManyProgressUpdatesLeaveOneLine) {
    front_.Logic->SetOverwriteLines(true);
    Run("awk 'BEGIN { for (i = 1; i <= 10000; i++) printf \"\\rprogress %d\", i; print \"\" }'\n");
    EXPECT_EQ(Shown(OutputBox::Output), "progress 10000\n");
    EXPECT_GT(front_.Logic->ShownOutput().Output->Size(), 10000u * 10);
}

} // namespace
