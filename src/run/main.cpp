// velbrask-run: loads a saved job, runs it with this program's standard input, passes
// the job's output and error through, and ends with the job's exit status.
#include "CommandLine.h"
#include "ConsoleRedirect.h"
#include "ExecuteJob.h"
#include "JobSettings.h"
#include "OutputStream.h"
#include "ProgramFolder.h"
#include "ProgramLookup.h"
#include "RunOptions.h"
#include "SettingsFile.h"
#include "StandardStreams.h"
#include "Startup.h"
#include "StopSignals.h"

#include <csignal>
#include <exception>
#include <initializer_list>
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

int RunJobFile(const RunOptions& options, const ClosedStandardDescriptors& closed) {
    // The job file is read before the working folder changes: its path is taken as given.
    std::string problem = JobFileProblem(options.JobPath);
    if (!problem.empty())
        return Fail("cannot read the job file " + options.JobPath + ": " + problem);
    if (IsOverSizeLimit(options.JobPath))
        return Fail("cannot read the job file " + options.JobPath +
                    ": larger than 64 MiB, no settings file is that large");
    JobSettings job;
    JobSettingsControls controls(job);
    LoadSettings(options.JobPath, controls);

    if (options.DryRun) {
        const std::string commandLine = ComposeCommandLine(job);
        WriteAllTo(STDOUT_FILENO, commandLine + "\n");
        // The program is looked for where the job would start it.
        EnterWorkingFolder(job.Folder);
        WriteAllTo(STDERR_FILENO, "velbrask-run: " + ProgramFileText(commandLine) + "\n");
        return 0;
    }

    InstallStopSignals();
    if (options.TimeoutSeconds > 0)
        SetTimeLimit(options.TimeoutSeconds);
    EnterWorkingFolder(job.Folder);
    // A stream that was closed at the start fails its first write, as it should.
    OutputStream output(closed.Output ? -1 : STDOUT_FILENO, "standard output");
    OutputStream errors(closed.Error ? -1 : STDERR_FILENO, "standard error");
    StopReason reason;
    RunHooks hooks;
    hooks.InputDescriptor = StreamableInput();
    hooks.ForegroundTerminal = ForegroundTerminal();
    hooks.EndWithCaller = true; // velbrask-run killed must not leave its job running
    if (job.Color)
        hooks.Environment = ColorEnvironment();
    hooks.OnOutput = [&](const char* data, std::size_t size) { output.Write(data, size); };
    hooks.OnError = [&](const char* data, std::size_t size) { errors.Write(data, size); };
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
        WriteAllTo(STDERR_FILENO, "velbrask-run: the job's program was stopped by " +
                                      SignalName(signal) + "; ending the job\n");
    };
    std::string unusedOutput, unusedError;
    RunResult result;
    try {
        RunRedirected(ComposeCommandLine(job), "", unusedOutput, unusedError, hooks, &result);
    } catch (const EOSError& error) {
        WriteAllTo(STDERR_FILENO, std::string(error.what()) + "\n");
        return kExitCannotStart;
    }
    output.Finish();
    errors.Finish();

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

} // namespace

int main(int argc, char** argv) {
    const ClosedStandardDescriptors closed = HoldStandardDescriptors();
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
            return Fail(options.Error + "\nTry 'velbrask-run --help'.");
        return RunJobFile(options, closed);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
