// velbrask-run: loads a saved job, runs it with this program's standard input, passes
// the job's output and error through, and ends with the job's exit status.
#include "CommandLine.h"
#include "ConsoleRedirect.h"
#include "ExecuteJob.h"
#include "HistoryReport.h"
#include "InputTee.h"
#include "JobSettings.h"
#include "OutputStream.h"
#include "ProgramFolder.h"
#include "ProgramLookup.h"
#include "RunHistory.h"
#include "RunOptions.h"
#include "SettingsFile.h"
#include "StandardStreams.h"
#include "Startup.h"
#include "StopSignals.h"
#include "Translate.h"
#include "UserStateFolder.h"

#include <csignal>
#include <exception>
#include <initializer_list>
#include <memory>
#include <unistd.h>

namespace {

int Fail(const std::string& message) {
    WriteAllTo(STDERR_FILENO, "velbrask-run: " + message + "\n");
    return kExitRunFailed;
}

// Why the job was stopped, when it was: the first reason that came.
struct StopReason {
    int Signal = 0;
    bool OutputFailed = false;
    bool TimedOut = false;
    int SuspendedBy = 0; // the signal that stopped (suspended) the job's program
};

void Warn(const std::string& message) {
    WriteAllTo(STDERR_FILENO, "velbrask-run: " + message + "\n");
}

// The recorder of this run, or none when the run is not to be recorded or cannot be: the
// job runs all the same, and standard error says why it is not recorded.
std::unique_ptr<RunRecorder> StartRecording(const JobSettings& job) {
    std::string problem;
    const std::string stateFolder = UserStateFolder(&problem);
    if (stateFolder.empty()) {
        Warn(Substitute(VT_("この実行は記録しません: %1"), {problem}));
        return nullptr;
    }
    try {
        return std::make_unique<RunRecorder>(
            stateFolder,
            RunRecorder::Start{job, ComposeCommandLine(job), RecordedFolder(CurrentFolderPath())});
    } catch (const std::exception& error) {
        Warn(Substitute(VT_("この実行は記録しません: %1"), {error.what()}));
        return nullptr;
    }
}

void FinishRecording(RunRecorder* recorder, const RunRecorder::End& end) {
    if (recorder == nullptr)
        return;
    recorder->Finish(end);
    if (!recorder->Problem().empty())
        Warn(Substitute(VT_("履歴の実行 %1 は完全ではありません: %2"),
                        {std::to_string(recorder->Entry().Number), recorder->Problem()}));
}

RunRecorder::End EndOf(const RunResult& result) {
    RunRecorder::End end;
    end.Ending = result.Stopped       ? RunEnding::Stopped
                 : result.Signal != 0 ? RunEnding::Signalled
                                      : RunEnding::Exited;
    end.ExitCode = result.ExitStatus;
    end.Signal = result.Signal;
    end.Seconds = result.Seconds;
    return end;
}

// Runs `job`; its input is `input` when that is not -1 (a run's recorded input), else
// velbrask-run's own.
int RunLoadedJob(const RunOptions& options, const ClosedStandardDescriptors& closed,
                 const JobSettings& job, int input) {
    if (options.DryRun) {
        const std::string commandLine = ComposeCommandLine(job);
        WriteAllTo(STDOUT_FILENO, commandLine + "\n");
        // The program is looked for where the job would start it.
        EnterWorkingFolder(job.Folder);
        WriteAllTo(STDERR_FILENO, "velbrask-run: " + ProgramFileText(commandLine) + "\n");
        return 0;
    }

    InstallStopSignals();
    // --timeout overrides the job's own limit, "--timeout 0" removing it.
    const double limit = options.TimeoutGiven
                             ? options.TimeoutSeconds
                             : static_cast<double>(job.Environment.TimeLimitMilliseconds) / 1000;
    if (limit > 0)
        SetTimeLimit(limit);
    EnterWorkingFolder(job.Folder);
    // A stream that was closed at the start fails its first write, as it should.
    OutputStream output(closed.Output ? -1 : STDOUT_FILENO, VT_("標準出力に書き込めません"));
    OutputStream errors(closed.Error ? -1 : STDERR_FILENO, VT_("標準エラー出力に書き込めません"));
    StopReason reason;
    RunHooks hooks;
    hooks.InputDescriptor = input >= 0 ? input : StreamableInput();
    std::unique_ptr<RunRecorder> recorder = options.Record ? StartRecording(job) : nullptr;
    std::unique_ptr<InputTee> inputTee;
    if (recorder && hooks.InputDescriptor >= 0) {
        try {
            inputTee = std::make_unique<InputTee>(
                hooks.InputDescriptor,
                [&](const char* data, std::size_t size) { recorder->AddInput(data, size); });
            hooks.InputDescriptor = inputTee->JobInput();
        } catch (const std::exception& error) {
            Warn(Substitute(VT_("実行の入力は記録されません: %1"), {error.what()}));
        }
    }
    hooks.ForegroundTerminal = ForegroundTerminal();
    hooks.EndWithCaller = true; // velbrask-run killed must not leave its job running
    hooks.Environment = JobEnvironmentChanges(job);
    hooks.OnOutput = [&](const char* data, std::size_t size) {
        output.Write(data, size);
        if (recorder)
            recorder->AddOutput(data, size);
    };
    hooks.OnError = [&](const char* data, std::size_t size) {
        errors.Write(data, size);
        if (recorder)
            recorder->AddError(data, size);
    };
    hooks.StopRequested = [&] {
        if ((reason.Signal = ReceivedStopSignal()) != 0)
            return reason.Signal;
        reason.OutputFailed = output.Error() != 0 || errors.Error() != 0;
        reason.TimedOut = !reason.OutputFailed && TimeLimitPassed();
        return reason.OutputFailed || reason.TimedOut || reason.SuspendedBy != 0 ? SIGTERM : 0;
    };
    hooks.SignalToPassOn = TakeSignalToPassOn;
    // Nobody is there to continue a job that stopped itself: it would wait for ever.
    hooks.OnJobSuspended = [&](int signal) {
        if (signal == 0 || reason.SuspendedBy != 0)
            return;
        reason.SuspendedBy = signal;
        Warn(Substitute(VT_("ジョブのプログラムが %1 で一時停止されました。ジョブを終了します"),
                        {SignalName(signal)}));
    };
    std::string unusedOutput, unusedError;
    RunResult result;
    try {
        RunRedirected(ComposeCommandLine(job), "", unusedOutput, unusedError, hooks, &result);
    } catch (const EOSError& error) {
        WriteAllTo(STDERR_FILENO, std::string(error.what()) + "\n");
        if (inputTee)
            inputTee->Finish();
        RunRecorder::End end;
        end.Ending = RunEnding::StartFailed;
        end.StartError = error.what();
        FinishRecording(recorder.get(), end);
        return kExitCannotStart;
    }
    output.Finish();
    errors.Finish();
    if (inputTee)
        inputTee->Finish();
    FinishRecording(recorder.get(), EndOf(result));

    for (const OutputStream* stream : {&output, &errors}) {
        if (stream->Error() != 0)
            WriteAllTo(STDERR_FILENO, "velbrask-run: " + stream->ErrorText() + "\n");
    }
    if (int signal = ReceivedStopSignal())
        return 128 + signal;
    if (output.Error() != 0 || errors.Error() != 0)
        return kExitOutputFailed;
    if (result.Stopped && reason.SuspendedBy != 0)
        return 128 + reason.SuspendedBy;
    if (result.Stopped && reason.TimedOut)
        return kExitTimedOut;
    return result.ExitStatus;
}

// The job file's lines that could not be used, each on standard error.
void WarnSkipped(const std::string& path, const std::vector<std::string>& skipped) {
    for (const std::string& line : skipped)
        Warn(path + ": skipped " + line);
}

int RunJobFile(const RunOptions& options, const ClosedStandardDescriptors& closed) {
    // The job file is read before the working folder changes: its path is taken as given.
    std::string problem = JobFileProblem(options.JobPath);
    if (!problem.empty())
        return Fail(
            Substitute(VT_("ジョブファイル %1 を読めません: %2"), {options.JobPath, problem}));
    if (IsOverSizeLimit(options.JobPath))
        return Fail(Substitute(VT_("ジョブファイル %1 を読めません: 64 MiB を超えています"
                                   "（設定ファイルがこれほど大きいことはありません）"),
                               {options.JobPath}));
    JobSettings job;
    JobSettingsControls controls(job);
    LoadSettings(options.JobPath, controls);
    WarnSkipped(options.JobPath, controls.Skipped);
    return RunLoadedJob(options, closed, job, -1);
}

// The state folder for --history and --rerun; empty (with the reason told) when there is none.
std::string StateFolderToRead() {
    std::string problem;
    const std::string folder = UserStateFolder(&problem);
    if (folder.empty())
        Warn(Substitute(VT_("履歴がありません: %1"), {problem}));
    return folder;
}

int ListRuns(const RunOptions& options) {
    const std::string stateFolder = StateFolderToRead();
    if (stateFolder.empty())
        return kExitRunFailed;
    const HistoryListing listing = ListHistory(stateFolder);
    for (const std::string& note : listing.Notes)
        Warn(Substitute(VT_("注意: %1"), {note}));
    WriteAllTo(STDOUT_FILENO, options.Json ? HistoryJson(listing) : HistoryLines(listing));
    return 0;
}

int RerunJob(const RunOptions& options, const ClosedStandardDescriptors& closed) {
    const std::string stateFolder = StateFolderToRead();
    if (stateFolder.empty())
        return kExitRunFailed;
    const HistoryListing listing = ListHistory(stateFolder);
    const HistoryEntry* run = nullptr;
    for (const HistoryEntry& entry : listing.Entries) {
        if (entry.Number == options.Rerun)
            run = &entry;
    }
    const std::string number = std::to_string(options.Rerun);
    if (run == nullptr)
        return Fail(Substitute(VT_("履歴に実行 %1 はありません（velbrask-run --history を参照）"),
                               {number}));
    if (run->Facts.InputGap.Bytes != 0)
        return Fail(Substitute(VT_("実行 %1 はやり直せません: 入力が履歴に収まる大きさを"
                                   "超えていました"),
                               {number}));
    JobSettings job;
    JobSettingsControls controls(job);
    LoadSettings(run->SettingsFile(), controls);
    WarnSkipped(run->SettingsFile(), controls.Skipped);
    // Where it ran, whatever the folder field was taken against then.
    job.Folder = run->Facts.Folder;
    const int input = OpenInputFile(run->InputFile());
    if (input < 0)
        return Fail(Substitute(VT_("実行 %1 の入力を読めません: %2"), {number, run->InputFile()}));
    const int status = RunLoadedJob(options, closed, job, input);
    CloseInputFile(input);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    const ClosedStandardDescriptors closed = HoldStandardDescriptors();
    UseLanguage(UserLanguage());
    try {
        // The folders a job's folder field is taken against, as for the window: a
        // relative one against this folder, an empty one this program's own folder or,
        // when that cannot be written (installed), this folder too.
        StartFolder = CurrentFolderPath();
        ProgramFolder = ProgramFileFolder();
        ProgramFolderReadOnly = !ProgramFolderWritable();
        // Every argument counts, an empty one too: it may be an option's value.
        RunOptions options = ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.Help) {
            WriteAllTo(STDOUT_FILENO, RunUsageText());
            return 0;
        }
        if (!options.Error.empty())
            return Fail(Substitute(VT_("%1\n詳しくは 'velbrask-run --help' をご覧ください。"),
                                   {options.Error}));
        if (options.History)
            return ListRuns(options);
        if (options.Rerun != 0)
            return RerunJob(options, closed);
        return RunJobFile(options, closed);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
