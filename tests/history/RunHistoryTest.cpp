// The history's store on real files: what a recorder writes reads back whole, a run's
// facts keep any bytes, damaged and foreign entries are skipped, a run whose writer is
// gone shows as cut short, the limits remove the oldest, and a stream past its share keeps
// its first and last parts around a marked gap.
#include "RunHistory.h"
#include "RunFactsFile.h"
#include "SettingsFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Bytes 0, 1, ..., 255, 0, ... : a stream in which every cut shows.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);
    return bytes;
}

class RunHistory : public ::testing::Test {
  protected:
    TempFolder state;

    // One whole run: `output` given in pieces of `piece` bytes.
    HistoryEntry Record(const std::string& commandLine, int exitCode,
                        const std::string& output = "", std::size_t piece = 4096) {
        RunRecorder::Start start;
        start.Job.ExeFile = commandLine;
        start.CommandLine = commandLine;
        start.Folder = state.Path();
        RunRecorder recorder(state.Path(), start);
        for (std::size_t at = 0; at < output.size(); at += piece)
            recorder.AddOutput(output.data() + at, std::min(piece, output.size() - at));
        RunRecorder::End end;
        end.ExitCode = exitCode;
        recorder.Finish(end);
        EXPECT_EQ(recorder.Problem(), "");
        return recorder.Entry();
    }

    std::vector<std::uint64_t> Numbers() {
        std::vector<std::uint64_t> numbers;
        for (const HistoryEntry& entry : ListHistory(state.Path()).Entries)
            numbers.push_back(entry.Number);
        return numbers;
    }
};

TEST_F(RunHistory, FactsKeepAnyBytesOfCommandLineFolderAndError) {
    const std::string texts[] = {
        "prog  a b   ",                // blanks at the end, as a composed line has them
        " \tlead",                     // blanks at the start
        "100% %0A %25",                // what looks like an escape already
        "line\r\nbreak\rcr\nlf",       // line breaks from a folder's name
        "\xff\xfe not UTF-8 \x82\xa0", // bytes of another code page
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        RunFacts facts;
        facts.CommandLine = text;
        facts.Folder = text + "/f";
        facts.StartError = text;
        facts.Start = "2026-01-02T03:04:05+09:00";
        facts.Ending = RunEnding::StartFailed;
        const std::optional<ReadFacts> read =
            ParseRunFacts(RunFactsText(facts, false, ThisWriter()));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Facts.CommandLine, facts.CommandLine);
        EXPECT_EQ(read->Facts.Folder, facts.Folder);
        EXPECT_EQ(read->Facts.StartError, facts.StartError);
        EXPECT_EQ(read->Facts.Ending, RunEnding::StartFailed);
    }
}

TEST_F(RunHistory, RecordedRunsListNewestFirstWithTheirFactsAndFiles) {
    Record("first", 0, "one");
    Record("second", 3, "two");
    const HistoryListing listing = ListHistory(state.Path());
    EXPECT_TRUE(listing.Notes.empty());
    ASSERT_EQ(listing.Entries.size(), 2u);
    const HistoryEntry& newest = listing.Entries[0];
    EXPECT_EQ(newest.Number, 2u);
    EXPECT_EQ(newest.Facts.CommandLine, "second");
    EXPECT_EQ(newest.Facts.Ending, RunEnding::Exited);
    EXPECT_EQ(newest.Facts.ExitCode, 3);
    EXPECT_EQ(newest.Facts.OutputBytes, 3u);
    EXPECT_EQ(ReadBytes(newest.OutputFile()), "two");
    // The job's settings load as any job's.
    JobSettings job;
    JobSettingsControls controls(job);
    LoadSettings(newest.SettingsFile(), controls);
    EXPECT_EQ(job.ExeFile, "second");
    // Byte for byte what a Save of that job into a new file writes.
    SaveSettings(state / "saved.ini", controls);
    EXPECT_EQ(ReadBytes(newest.SettingsFile()), ReadBytes(state / "saved.ini"));
}

TEST_F(RunHistory, DamagedAndForeignEntriesAreSkippedWithANote) {
    struct Case {
        const char* name;
        void (*damage)(const HistoryEntry& entry, const std::string& history);
        bool runDamaged = true; // else something beside the runs is foreign
    };
    const Case cases[] = {
        {"facts cut in half",
         [](const HistoryEntry& e, const std::string&) {
             const std::string facts = ReadBytes(e.Folder + kPathSeparator + "run.ini");
             WriteBytes(e.Folder + kPathSeparator + "run.ini", facts.substr(0, facts.size() / 2));
         }},
        {"facts of garbage",
         [](const HistoryEntry& e, const std::string&) {
             WriteBytes(e.Folder + kPathSeparator + "run.ini", std::string("\0\xff[Run\n=", 8));
         }},
        {"no facts",
         [](const HistoryEntry& e, const std::string&) {
             std::remove((e.Folder + kPathSeparator + "run.ini").c_str());
         }},
        {"a file among the runs",
         [](const HistoryEntry&, const std::string& history) {
             WriteBytes(history + kPathSeparator + "notes.txt", "mine");
         },
         false},
        {"a folder of another name",
         [](const HistoryEntry&, const std::string& history) {
             std::filesystem::create_directory(history + kPathSeparator + "backup");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder fresh;
        RunRecorder::Start start;
        start.CommandLine = "good";
        RunRecorder(fresh.Path(), start).Finish({});
        start.CommandLine = "damaged";
        RunRecorder damaged(fresh.Path(), start);
        damaged.Finish({});
        c.damage(damaged.Entry(), HistoryFolder(fresh.Path()));

        HistoryListing listing;
        ASSERT_NO_THROW(listing = ListHistory(fresh.Path()));
        EXPECT_EQ(listing.Notes.size(), 1u);
        std::vector<std::string> listed;
        for (const HistoryEntry& entry : listing.Entries)
            listed.push_back(entry.Facts.CommandLine);
        const std::vector<std::string> expected = c.runDamaged
                                                      ? std::vector<std::string>{"good"}
                                                      : std::vector<std::string>{"damaged", "good"};
        EXPECT_EQ(listed, expected);
        // The next run still gets a folder of its own.
        EXPECT_NO_THROW(RunRecorder(fresh.Path(), start).Finish({}));
    }
}

TEST_F(RunHistory, ARunWhoseWriterIsGoneShowsCutShortWithWhatWasCaptured) {
    RunRecorder::Start start;
    start.CommandLine = "cut";
    RunRecorder recorder(state.Path(), start);
    recorder.AddOutput("so far", 6);
    // Still being written by this process: a run going on.
    ASSERT_EQ(ListHistory(state.Path()).Entries.at(0).Facts.Ending, RunEnding::Running);

    // The same facts, written by a process that is gone: an id no process has, and (where
    // the system tells when a process started) this id started at another time, the id
    // given to another process since.
    WriterMark noProcess;
    noProcess.Process = 0x7FFFFFF0;
    WriterMark reused = ThisWriter();
    reused.Start += 1;
    std::vector<WriterMark> goneWriters = {noProcess};
    if (ThisWriter().Start != 0)
        goneWriters.push_back(reused);
    const std::string factsFile = recorder.Entry().Folder + kPathSeparator + "run.ini";
    for (const WriterMark& gone : goneWriters) {
        SCOPED_TRACE(MarkText(gone));
        WriteBytes(factsFile, RunFactsText(recorder.Entry().Facts, true, gone));
        const HistoryEntry entry = ListHistory(state.Path()).Entries.at(0);
        EXPECT_EQ(entry.Facts.Ending, RunEnding::Interrupted);
        EXPECT_EQ(entry.Facts.OutputBytes, 6u);
        EXPECT_EQ(ReadBytes(entry.OutputFile()), "so far");
    }
}

TEST_F(RunHistory, TheLimitsRemoveTheOldestAndKeepTheNewest) {
    for (int i = 0; i < 13; ++i)
        Record("run", 0);
    ASSERT_TRUE(WriteHistoryLimits(state.Path(), {10, std::uint64_t(1) << 30}));
    Record("run", 0);
    EXPECT_EQ(Numbers(), (std::vector<std::uint64_t>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5}));

    // By bytes: where 1,000 may be kept, three runs of 300 fit beside the empty ones; a
    // fourth removes every older run up to the first of them.
    ASSERT_TRUE(WriteHistoryLimits(state.Path(), {100, 1000}));
    for (int i = 0; i < 3; ++i)
        Record("run", 0, Pattern(300));
    EXPECT_EQ(Numbers().size(), 13u);
    Record("run", 0, Pattern(300));
    EXPECT_EQ(Numbers(), (std::vector<std::uint64_t>{18, 17, 16}));
}

TEST_F(RunHistory, AStreamPastItsShareKeepsItsFirstAndLastPartsAroundAMarkedGap) {
    // 3,000 bytes for the run: a share of 1,000 for each stream, 500 from each end.
    ASSERT_TRUE(WriteHistoryLimits(state.Path(), {100, 3000}));
    struct Case {
        std::size_t size;
        std::size_t piece;
    };
    for (const Case& c : {Case{999, 7}, Case{1000, 1000}, Case{1001, 3}, Case{10000, 7},
                          Case{10000, 4096}, Case{10000, 10000}, Case{1537, 1}}) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes in pieces of " + std::to_string(c.piece));
        const std::string output = Pattern(c.size);
        const HistoryEntry entry = Record("big", 0, output, c.piece);
        const RunFacts facts = ListHistory(state.Path()).Entries.at(0).Facts;
        EXPECT_EQ(facts.OutputBytes, c.size);
        const std::string kept = ReadBytes(entry.OutputFile());
        if (c.size <= 1000) {
            EXPECT_EQ(kept, output);
            EXPECT_EQ(facts.OutputGap.Bytes, 0u);
            continue;
        }
        const std::uint64_t leftOut = c.size - 1000;
        EXPECT_EQ(kept, output.substr(0, 500) + GapMark(leftOut) + output.substr(c.size - 500));
        EXPECT_EQ(facts.OutputGap.Offset, 500u);
        EXPECT_EQ(facts.OutputGap.Bytes, leftOut);
        EXPECT_FALSE(std::filesystem::exists(entry.OutputFile() + ".tail"));
    }
}

TEST_F(RunHistory, LimitsThatCannotBeUsedKeepTheDefaults) {
    for (const char* text : {"", "0", "-5", "ten", "12x", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        WriteBytes(state / "history.ini",
                   std::string("[History]\nMaxRuns=") + text + "\nMaxBytes=" + text + "\n");
        const HistoryLimits limits = ReadHistoryLimits(state.Path());
        EXPECT_EQ(limits.MaxRuns, 200u);
        EXPECT_EQ(limits.MaxBytes, std::uint64_t(2) << 30);
    }
}

} // namespace
