// Recording one run into the history as it happens.
#include "CappedStream.h"
#include "HistoryFiles.h"
#include "RunFactsFile.h"
#include "RunHistory.h"
#include "SettingsFile.h"

#include <stdexcept>

struct RunRecorder::State {
    std::string StateFolder;
    HistoryLimits Limits;
    HistoryEntry Entry;
    CappedStream Input, Output, Error;
    bool Finished = false;
    std::string Problem;

    void Lost(const std::string& what) {
        if (Problem.empty())
            Problem = what;
    }
};

namespace {

// Makes the next run's folder: one past the highest number there, or further on when
// another recorder took that one first.
HistoryEntry NewRunFolder(const std::string& stateFolder) {
    std::string problem;
    const std::string history = HistoryFolder(stateFolder);
    if (MakePrivateFolder(history, problem) == NewFolder::Failed)
        throw std::runtime_error("cannot make the history folder " + problem);
    std::uint64_t number = HighestRunNumber(stateFolder);
    for (int tries = 0; tries < 1000; ++tries) {
        char name[32];
        std::snprintf(name, sizeof name, "%06llu", static_cast<unsigned long long>(++number));
        HistoryEntry entry;
        entry.Number = number;
        entry.Folder = history + HistoryPathSeparator + name;
        switch (MakePrivateFolder(entry.Folder, problem)) {
        case NewFolder::Made:
            return entry;
        case NewFolder::Exists:
            continue;
        case NewFolder::Failed:
            throw std::runtime_error("cannot make the run's folder " + problem);
        }
    }
    throw std::runtime_error("cannot make the run's folder in " + history +
                             ": every number tried was taken");
}

std::string FactsFile(const HistoryEntry& entry) {
    return entry.Folder + HistoryPathSeparator + "run.ini";
}

} // namespace

RunRecorder::RunRecorder(const std::string& stateFolder, const Start& start)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.StateFolder = stateFolder;
    s.Limits = ReadHistoryLimits(stateFolder);
    s.Entry = NewRunFolder(stateFolder);
    RunFacts& facts = s.Entry.Facts;
    facts.CommandLine = start.CommandLine;
    facts.Folder = start.Folder;
    LocalTimeNow(facts.Start, facts.StartMilliseconds);

    // The job as a settings file that loads like any job. A new file in a new folder of
    // our own needs no replacement, nor the flush to disk that a Save's replacement makes.
    try {
        JobSettings job = start.Job;
        JobSettingsControls controls(job);
        const std::string text = NewSettingsFileText(controls);
        PrivateFile settings;
        if (!settings.Create(s.Entry.SettingsFile()) || !settings.Append(text.data(), text.size()))
            s.Lost("cannot write " + s.Entry.SettingsFile());
    } catch (const std::exception& error) {
        s.Lost(error.what());
    }
    // A third of the byte limit for each stream.
    const std::uint64_t share = std::max<std::uint64_t>(s.Limits.MaxBytes / 3, 2);
    if (!s.Input.Open(s.Entry.InputFile(), share) || !s.Output.Open(s.Entry.OutputFile(), share) ||
        !s.Error.Open(s.Entry.ErrorFile(), share))
        s.Lost("cannot make the run's files in " + s.Entry.Folder);

    // The facts last: a folder with facts that say running is a run that started.
    PrivateFile factsFile;
    const std::string text = RunFactsText(facts, true, ThisWriter());
    if (!factsFile.Create(FactsFile(s.Entry)) || !factsFile.Append(text.data(), text.size()))
        s.Lost("cannot write " + FactsFile(s.Entry));
}

RunRecorder::~RunRecorder() = default;

void RunRecorder::AddInput(const char* data, std::size_t size) {
    state_->Input.Add(data, size);
}
void RunRecorder::AddOutput(const char* data, std::size_t size) {
    state_->Output.Add(data, size);
}
void RunRecorder::AddError(const char* data, std::size_t size) {
    state_->Error.Add(data, size);
}

void RunRecorder::Finish(const End& end) {
    State& s = *state_;
    if (s.Finished)
        return;
    s.Finished = true;
    RunFacts& facts = s.Entry.Facts;
    facts.Ending = end.Ending;
    facts.ExitCode = end.ExitCode;
    facts.Signal = end.Signal;
    facts.Seconds = end.Seconds;
    facts.StartError = end.StartError;
    struct Stream {
        CappedStream& Stream;
        std::uint64_t& Bytes;
        StreamGap& Gap;
        const char* Name;
    };
    for (const Stream& stream : {Stream{s.Input, facts.InputBytes, facts.InputGap, "input"},
                                 Stream{s.Output, facts.OutputBytes, facts.OutputGap, "stdout"},
                                 Stream{s.Error, facts.ErrorBytes, facts.ErrorGap, "stderr"}}) {
        stream.Stream.Finish();
        stream.Bytes = stream.Stream.Bytes();
        stream.Gap = stream.Stream.Gap();
        if (stream.Stream.Failed())
            s.Lost(std::string("cannot write all of the run's ") + stream.Name);
    }
    // Replaced at once: a reader finds the facts of the start or those of the end. Not
    // flushed to disk: a run's facts are not worth a flush on every run, and facts that a
    // power cut damaged are skipped as any damaged entry is.
    const std::string text = RunFactsText(facts, false, ThisWriter());
    const std::string newFacts = FactsFile(s.Entry) + ".new";
    PrivateFile file;
    const bool written = file.Create(newFacts) && file.Append(text.data(), text.size());
    file.Close();
    if (!written || !RenameReplacing(newFacts, FactsFile(s.Entry))) {
        RemoveTree(newFacts);
        s.Lost("cannot write " + FactsFile(s.Entry));
    }
    PruneHistory(s.StateFolder, s.Limits);
}

const HistoryEntry& RunRecorder::Entry() const {
    return state_->Entry;
}
std::string RunRecorder::Problem() const {
    return state_->Problem;
}
