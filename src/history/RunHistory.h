#pragma once
// The history of runs: every recorded run is a folder of its own under
// <state folder>/history/, named by the run's number (six digits or more), holding
//   job.ini     the job's settings, a settings file that loads like any job
//   input       the standard-input text as fed
//   stdout      standard output, as it arrived
//   stderr      standard error, as it arrived
//   run.ini     the run's facts (section [Run]; see RunFacts)
// Folders and files are readable by the user alone. A run is written as it happens: the
// folder, the job and the facts (State=running) at its start, the outputs as they
// arrive, the facts replaced at once at its end. A folder whose facts say running while
// their writer (process id and start time) is gone is a run cut short: "中断".
#include "JobSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// How the history is kept: at most MaxRuns runs and MaxBytes bytes of kept text (inputs
// and outputs) in all; the oldest runs go first. Kept in <state folder>/history.ini,
// section [History], keys MaxRuns and MaxBytes.
struct HistoryLimits {
    std::uint64_t MaxRuns = 200;
    std::uint64_t MaxBytes = std::uint64_t(2) << 30;
};

// The limits stored for `stateFolder`, the defaults where a key is missing or unusable.
HistoryLimits ReadHistoryLimits(const std::string& stateFolder);
// False when the file cannot be written.
bool WriteHistoryLimits(const std::string& stateFolder, const HistoryLimits& limits);

// How a run ended.
enum class RunEnding {
    Running,     // still running, as far as its facts tell
    Interrupted, // its writer is gone before it ended: "中断"
    Exited,      // the program ended by itself with ExitCode
    Signalled,   // the program was ended by Signal (Linux), not stopped by us
    Stopped,     // the job was stopped (by the user, a signal to velbrask-run, a time limit)
    StartFailed, // the program could not be started; StartError says why
};

// Where a stream's kept text leaves out a part: at byte Offset of its file stands the gap
// mark (see GapMark), in place of Bytes bytes of the stream.
struct StreamGap {
    std::uint64_t Offset = 0;
    std::uint64_t Bytes = 0; // 0: no gap
};

struct RunFacts {
    std::string CommandLine; // as run
    std::string Folder;      // the working folder, a full path
    std::string Start;       // ISO 8601 local time with its offset, e.g. 2026-12-15T21:37:18+09:00
    std::int64_t StartMilliseconds = 0; // since 1970-01-01 UTC
    double Seconds = 0;
    RunEnding Ending = RunEnding::Running;
    int ExitCode = 0; // for Exited; otherwise 128 + Signal for Signalled, or what the runner said
    int Signal = 0;   // the signal that ended the program, 0 when none (always 0 on Windows)
    std::string StartError;
    // Bytes of each stream as the program wrote them (not as kept: see the gaps).
    std::uint64_t InputBytes = 0, OutputBytes = 0, ErrorBytes = 0;
    StreamGap InputGap, OutputGap, ErrorGap;
};

// The text that stands in a kept stream where a part was left out: a line of its own,
// "\n[velbrask: N bytes left out]\n" (the gap's Offset points at its first byte).
std::string GapMark(std::uint64_t bytesLeftOut);

struct HistoryEntry {
    std::uint64_t Number = 0;
    std::string Folder; // the run's folder, a full path
    RunFacts Facts;
    std::string SettingsFile() const;
    std::string InputFile() const;
    std::string OutputFile() const;
    std::string ErrorFile() const;
};

struct HistoryListing {
    std::vector<HistoryEntry> Entries; // newest (highest number) first
    // One line for each folder or file that is no run of ours, or whose facts cannot be
    // read: it is skipped, and left as it is.
    std::vector<std::string> Notes;
};

// A folder as the history keeps it: no separator at its end but for a root ("/", "C:\").
std::string RecordedFolder(std::string folder);

// <stateFolder>/history (made on first record).
std::string HistoryFolder(const std::string& stateFolder);

// The runs in the history of `stateFolder`. Never throws for what it finds on disk.
HistoryListing ListHistory(const std::string& stateFolder);

// Removes the oldest runs until at most the limits are kept. Runs still being written
// are neither counted nor removed, and the newest run always stays, however large.
void PruneHistory(const std::string& stateFolder, const HistoryLimits& limits);

// Records one run. Begin makes its folder and writes the job and the facts; the streams
// are then written as they arrive and End writes the facts of its ending. A stream past
// the run's share of the byte limit keeps its first and last parts with the gap marked.
// Every step after Begin goes on quietly past a failure to write: a full disk must not
// fail the job (Problem() then says what was lost).
class RunRecorder {
  public:
    struct Start {
        JobSettings Job;
        std::string CommandLine;
        std::string Folder;
    };
    // Throws std::runtime_error, saying why, when the run's folder cannot be made.
    RunRecorder(const std::string& stateFolder, const Start& start);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void AddInput(const char* data, std::size_t size);
    void AddOutput(const char* data, std::size_t size);
    void AddError(const char* data, std::size_t size);

    struct End {
        RunEnding Ending = RunEnding::Exited;
        int ExitCode = 0;
        int Signal = 0;
        double Seconds = 0;
        std::string StartError;
    };
    // Writes the facts of the ending and then keeps the history within its limits.
    void Finish(const End& end);

    const HistoryEntry& Entry() const;
    std::string Problem() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};
