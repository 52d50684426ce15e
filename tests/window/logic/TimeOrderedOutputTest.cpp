// Execute keeps when each read of the job's output arrived: both streams read back in
// arrival order are in the order the program wrote them; and "カラー出力", loaded from a
// settings file, reaches the program and is saved again.
#include "ScriptedFrontEnd.h"
#include "TestSupport.h"
#include "TimeOrderedLines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

class TimeOrderedOutputTest : public ::testing::Test {
  protected:
    void Execute() {
        front_.Logic->RunGuarded([this] { front_.Logic->Button7Click(); });
    }

    CurrentFolderKeeper folderKeeper_;
    TemporaryFolder folder_;
    ScriptedFrontEnd front_;
};

// A program that writes "out i" and "err i" in turn, 2 ms apart, three times: the merged
// lines come in the order written, their times rising. It begins after a pause, so that
// its first lines do not wait in the pipes while the run is still being set up. Each pipe
// has a reader thread of its own that times its reads, so a busy window does not mix the
// order up; only the system can, by waking one reader later than the other stream's next
// line (on an idle machine no line is out of place; on this shared two-core machine at a
// load average of 11, a few dozen of the 2,000 were, each beside its neighbour). So at
// most half may stand out of their written place (as in the runner's own test); every line is
// there, each stream's in its order. The window is held up 20 ms now and then, as a busy one is:
// each line still has the time its read came, about 2 ms after the line before it, not the time the
// window got round to taking it.
TEST_F(TimeOrderedOutputTest, BothStreamsComeInTheOrderWritten) {
    constexpr int kPairs = 1000;
    front_.SetText(SettingKey::ExeFile, HELPER_WRITE_STREAMS);
    front_.SetText(SettingKey::Para, "sleep=200 alternate=" + std::to_string(kPairs) + ",2");
    front_.SetText(SettingKey::Folder, folder_.Path());
    int dispatches = 0;
    front_.WhileRunning = [&dispatches] {
        if (++dispatches % 4 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    for (int run = 0; run < 3; ++run) {
        Execute();
        ASSERT_TRUE(front_.Errors.empty()) << front_.Errors.front();
        const TimedOutput& shown = front_.Logic->ShownOutput();
        ASSERT_TRUE(shown.Arrivals);
        ASSERT_TRUE(shown.Arrivals->Finished());
        TimeOrderedLines lines(shown.Output, shown.Error, shown.Arrivals);
        lines.IndexAll();
        ASSERT_EQ(lines.Count(), 2u * kPairs) << "run " << run;
        EXPECT_TRUE(lines.Unfinished().empty());
        std::int64_t previous = -1;
        int next[2] = {0, 0};
        int outOfPlace = 0;
        int closeToThePrevious = 0; // lines timed within 0.5 ms of the line before them
        for (std::size_t i = 0; i < lines.Count(); ++i) {
            const TimeOrderedLines::Line line = lines.At(i);
            const int stream = line.Stream;
            const int k = next[stream]++;
            ASSERT_EQ(lines.Text(line), (stream == 0 ? "out " : "err ") + std::to_string(k))
                << "run " << run << ", line " << i;
            ASSERT_GE(line.Microseconds, previous) << "run " << run << ", line " << i;
            closeToThePrevious += i > 0 && line.Microseconds - previous < 500;
            previous = line.Microseconds;
            outOfPlace += 2 * k + stream != static_cast<int>(i);
        }
        EXPECT_LE(outOfPlace, kPairs) << "run " << run;
        EXPECT_LE(closeToThePrevious, 2 * kPairs / 4) << "run " << run;
        // 1,999 pauses of 2 ms lie between the first line and the last.
        EXPECT_GE(previous - lines.At(0).Microseconds, (2 * kPairs - 1) * 2000);
    }
}

TEST_F(TimeOrderedOutputTest, ColorOutputIsLoadedRunAndSavedAgain) {
    const std::string path = folder_ / "color.ini";
    auto file = [this](const char* color) {
        return "[Setting]\nExeFile=" + std::string(HELPER_WRITE_STREAMS) +
               "\nPara=env=FORCE_COLOR\nParaFile=\nInputFile=\nOutputFile=\nFolder=" +
               folder_.Path() + "\n[Velbrask]\nColor=" + color +
               "\nLater=kept\n[Flag]\nOutMode=0\nInMode=0\nExeFile=0\nParaFile=0\n"
               "InputFile=0\nOutputFile=0\n";
    };
    const std::string original = file("1");
    WriteWholeFile(path, original);
    front_.FileAnswers.push_back(std::vector<std::string>{path});
    front_.Logic->Button2Click();
    EXPECT_TRUE(front_.BarChecks["CheckBox9"]);
    EXPECT_TRUE(front_.Logic->CurrentJob().Color);

    Execute();
    EXPECT_TRUE(front_.Errors.empty()) << front_.Errors.front();
    EXPECT_EQ(front_.Boxes[OutputBox::Output].Text, "FORCE_COLOR=1\n");

    // Saved again unchanged, the file keeps its bytes; turned off, only the value changes.
    front_.FileAnswers.push_back(std::vector<std::string>{path});
    front_.Logic->Button8Click();
    EXPECT_EQ(ReadWholeFile(path), original);
    front_.SetControlChecked("CheckBox9", false); // the user's click
    EXPECT_FALSE(front_.Logic->ColorOutput());
    front_.FileAnswers.push_back(std::vector<std::string>{path});
    front_.Logic->Button8Click();
    EXPECT_EQ(ReadWholeFile(path), file("0"));
}

} // namespace
