// velbrask-run: loads a saved job, runs it with this program's standard input, passes
// the job's output and error through, and ends with the job's exit status.
#include "CommandLine.h"
#include "ConsoleRedirect.h"
#include "ExecuteJob.h"
#include "JobSettings.h"
#include "OutputStream.h"
#include "ProgramFolder.h"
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
};

int RunJobFile(const RunOptions& options) {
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
        WriteAllTo(STDOUT_FILENO, ComposeCommandLine(job) + "\n");
        return 0;
    }

    InstallStopSignals();
    if (options.TimeoutSeconds > 0)
        SetTimeLimit(options.TimeoutSeconds);
    EnterWorkingFolder(job.Folder);
    OutputStream output(STDOUT_FILENO, "standard output");
    OutputStream errors(STDERR_FILENO, "standard error");
    StopReason reason;
    RunHooks hooks;
    hooks.InputDescriptor = StreamableInput();
    hooks.OnOutput = [&](const char* data, std::size_t size) { output.Write(data, size); };
    hooks.OnError = [&](const char* data, std::size_t size) { errors.Write(data, size); };
    hooks.StopRequested = [&] {
        if ((reason.Signal = ReceivedStopSignal()) != 0)
            return reason.Signal;
        reason.OutputFailed = output.Error() != 0 || errors.Error() != 0;
        reason.TimedOut = !reason.OutputFailed && TimeLimitPassed();
        return reason.OutputFailed || reason.TimedOut ? SIGTERM : 0;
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
    if (result.Stopped && reason.TimedOut)
        return kExitTimedOut;
    return result.ExitStatus;
}

} // namespace

int main(int argc, char** argv) {
    try {
        // The folders a job's folder field is taken against, as for the window: a
        // relative one against this folder, an empty one this program's own folder or,
        // when that cannot be written (installed), this folder too.
        StartFolder = CurrentFolderPath();
        ProgramFolder = ProgramFileFolder();
        ProgramFolderReadOnly = !ProgramFolderWritable();
        RunOptions options = ParseRunOptions(CountedArguments(argc, argv));
        if (options.Help) {
            WriteAllTo(STDOUT_FILENO, RunUsageText());
            return 0;
        }
        if (!options.Error.empty())
            return Fail(options.Error + "\nTry 'velbrask-run --help'.");
        return RunJobFile(options);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
