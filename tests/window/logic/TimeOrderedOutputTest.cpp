// Execute keeps when each read of the job's output arrived: both streams read back in
// arrival order are in the order the program wrote them; and "カラー出力", loaded from a
// settings file, reaches the program and is saved again.
#include "ScriptedFrontEnd.h"
#include "TestSupport.h"
#include "TimeOrderedLines.h"

#include <gtest/gtest.h>

#include <string>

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

// For each line of each stream ("out k" / "err k" in turn), whether the pipes delivered
// it alone: the read that brought its line break brought no other line of either stream,
// and no other read came within a millisecond of it (the writes are 2 ms apart: reads
// closer than that were taken from both pipes in one go).
std::vector<bool> DeliveredAlone(const ArrivalRecord& record, int pairs, int stream) {
    const std::vector<ArrivalRecord::Entry> entries = record.Entries(0, record.Count());
    std::vector<std::size_t> entryOf; // the entry that brought each line's line break
    std::uint64_t end = 0;
    std::size_t entry = 0;
    for (int k = 0; k < pairs; ++k) {
        end += std::string("out " + std::to_string(k) + "\n").size();
        while (entry < entries.size() && entries[entry].End[stream] < end)
            ++entry;
        entryOf.push_back(entry);
    }
    auto apart = [&](std::size_t a, std::size_t b) {
        return entries[b].Microseconds - entries[a].Microseconds >= 1000;
    };
    std::vector<bool> alone;
    for (int k = 0; k < pairs; ++k) {
        const std::size_t e = entryOf[static_cast<std::size_t>(k)];
        const bool sameStreamAlone =
            (k == 0 || entryOf[k - 1] != e) && (k + 1 == pairs || entryOf[k + 1] != e);
        const std::uint64_t otherBefore = e == 0 ? 0 : entries[e - 1].End[1 - stream];
        alone.push_back(sameStreamAlone && e < entries.size() &&
                        entries[e].End[1 - stream] == otherBefore && (e == 0 || apart(e - 1, e)) &&
                        (e + 1 == entries.size() || apart(e, e + 1)));
    }
    return alone;
}

// A program that writes "out i" and "err i" in turn, 2 ms apart, three times: the merged
// lines come in the order written, their times rising. It begins after a pause, so that
// its first lines do not wait in the pipes while the run is still being set up. On a busy
// machine the runner can be held up for longer than a pause: lines of both streams then
// wait in the pipes together, and the order between them is lost (as the README says).
// So the order is checked among the lines that the pipes delivered one at a time (at
// least a tenth of them); every line is there, each stream's in its order.
TEST_F(TimeOrderedOutputTest, BothStreamsComeInTheOrderWritten) {
    constexpr int kPairs = 1000;
    front_.SetText(SettingKey::ExeFile, HELPER_WRITE_STREAMS);
    front_.SetText(SettingKey::Para, "sleep=200 alternate=" + std::to_string(kPairs) + ",2");
    front_.SetText(SettingKey::Folder, folder_.Path());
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
        const std::vector<bool> alone[2] = {DeliveredAlone(*shown.Arrivals, kPairs, 0),
                                            DeliveredAlone(*shown.Arrivals, kPairs, 1)};
        std::int64_t previous = -1;
        int next[2] = {0, 0};
        int lastAlone = -1; // the written place of the last line delivered alone
        int aloneCount = 0;
        for (std::size_t i = 0; i < lines.Count(); ++i) {
            const TimeOrderedLines::Line line = lines.At(i);
            const int stream = line.Stream;
            const int k = next[stream]++;
            ASSERT_EQ(lines.Text(line), (stream == 0 ? "out " : "err ") + std::to_string(k))
                << "run " << run << ", line " << i;
            ASSERT_GE(line.Microseconds, previous) << "run " << run << ", line " << i;
            previous = line.Microseconds;
            if (alone[stream][static_cast<std::size_t>(k)]) {
                const int written = 2 * k + stream;
                ASSERT_GT(written, lastAlone) << "run " << run << ", line " << i;
                lastAlone = written;
                ++aloneCount;
            }
        }
        // Enough of them that the order is checked at all: on an idle machine nearly every
        // line comes alone; beside other tests under the sanitizers, a third to four
        // fifths of them did.
        EXPECT_GE(aloneCount, kPairs / 5) << "run " << run;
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
