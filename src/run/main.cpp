// velbrask-run: loads a saved job, runs it with this program's standard input, passes
// the job's output and error through, and ends with the job's exit status.
#include "CommandLine.h"
#include "ConsoleRedirect.h"
#include "ExecuteJob.h"
#include "JobSettings.h"
#include "ProgramFolder.h"
#include "RunOptions.h"
#include "SettingsFile.h"
#include "StandardStreams.h"
#include "Startup.h"

#include <exception>
#include <unistd.h>

namespace {

int Fail(const std::string& message) {
    WriteAllTo(STDERR_FILENO, "velbrask-run: " + message + "\n");
    return kExitRunFailed;
}

int RunJobFile(const RunOptions& options) {
    // The job file is read before the working folder changes: its path is taken as given.
    std::string problem = JobFileProblem(options.JobPath);
    if (!problem.empty())
        return Fail("cannot read the job file " + options.JobPath + ": " + problem);
    JobSettings job;
    JobSettingsControls controls(job);
    LoadSettings(options.JobPath, controls);

    if (options.DryRun) {
        WriteAllTo(STDOUT_FILENO, ComposeCommandLine(job) + "\n");
        return 0;
    }

    const std::string input = ReadStandardInput();
    EnterWorkingFolder(job.Folder);
    RunHooks hooks;
    hooks.OnOutput = [](const char* data, std::size_t size) {
        WriteAllTo(STDOUT_FILENO, data, size);
    };
    hooks.OnError = [](const char* data, std::size_t size) {
        WriteAllTo(STDERR_FILENO, data, size);
    };
    std::string unusedOutput, unusedError;
    RunResult result;
    try {
        RunRedirected(ComposeCommandLine(job), input, unusedOutput, unusedError, hooks, &result);
    } catch (const EOSError& error) {
        WriteAllTo(STDERR_FILENO, std::string(error.what()) + "\n");
        return kExitCannotStart;
    }
    return result.ExitStatus;
}

} // namespace

int main(int argc, char** argv) {
    try {
        // An empty folder field means this program's own folder, as for the window.
        ProgramFolder = ProgramFileFolder();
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
