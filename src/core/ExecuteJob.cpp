/*
 * Prepares and runs a job. EnterWorkingFolder changes the process-wide current directory, which is
 * why ExecuteJob enters the folder before calling RunJob. RunJob then appends the job's
 * environment changes to a copy of the caller's hooks, runs the composed command through
 * RunRedirected, and rewrites both captured texts so that LF is the only line break.
 */
#include "ExecuteJob.h"

#include "CommandLine.h"
#include "ProgramFolder.h"
#include "Translate.h"
#include "WorkingFolder.h"

#include <functional>

namespace {

// That is 8 MiB of input positions.
constexpr std::size_t kEventStride = 8 << 20; // bytes looked at between two event calls

// Works in place: the uniform text is never longer than the original. `between` (when
// set) is called after every few MiB, so a large output does not hold up the window.
void MakeLineBreaksUniform(std::string& text, const std::function<void()>& between = {}) {
    if (text.find('\r') == std::string::npos)
        return; // LF is already the boxes' line break
    // `kept` never passes `i`, so writing at `kept` never overwrites a byte not yet read. For
    // example, "a\r\nb" becomes "a\nb" with `kept` at 3.
    std::size_t kept = 0;
    std::size_t nextCall = kEventStride;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (between && i >= nextCall) {
            between();
            // The stride is counted from where the call happened, not in fixed multiples.
            nextCall = i + kEventStride;
        }
        if (text[i] == '\r') {
            text[kept++] = '\n';
            // The LF of a CR LF pair is skipped, so the pair leaves a single LF.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            text[kept++] = text[i];
        }
    }
    text.resize(kept);
}

} // namespace

EFolderError::EFolderError(const std::string& folder, int errorCode)
    : std::runtime_error(Substitute(VT_("フォルダ %1 に移動できません。"), {folder}) + "\r\n" +
                         OSErrorMessage(errorCode)),
      Folder(folder), ErrorCode(errorCode) {}

void EnterWorkingFolder(const std::string& folderText) {
    const std::string folder = JobFolderPath(folderText);
    // Any non-zero code counts as a failure, and the directory is then left unchanged.
    if (const int errorCode = ChangeCurrentFolder(folder))
        throw EFolderError(folderText.empty() ? folder : folderText, errorCode);
}

std::string UniformLineBreaks(const std::string& text) {
    std::string uniform = text;
    MakeLineBreaksUniform(uniform);
    return uniform;
}

std::vector<EnvironmentChange> ColorEnvironment() {
    return {{"FORCE_COLOR", "1", false}, {"CLICOLOR_FORCE", "1", false}, {"NO_COLOR", "", true}};
}

std::vector<EnvironmentChange> JobEnvironmentChanges(const JobSettings& job) {
    std::vector<EnvironmentChange> changes;
    if (job.Color)
        changes = ColorEnvironment();
    const std::vector<EnvironmentChange> own = EnvironmentChanges(job.Environment);
    changes.insert(changes.end(), own.begin(), own.end());
    return changes;
}

JobResult RunJob(const JobSettings& job, const std::string& inputText, const RunHooks& hooks) {
    JobResult result;
    RunResult run;
    // Working on a copy leaves the caller's hooks untouched, and the job's changes come after the
    // hooks' own.
    RunHooks jobHooks = hooks;
    const std::vector<EnvironmentChange> changes = JobEnvironmentChanges(job);
    jobHooks.Environment.insert(jobHooks.Environment.end(), changes.begin(), changes.end());
    RunRedirected(ComposeCommandLine(job), inputText, result.Output, result.Error, jobHooks, &run);
    // Window events are processed during the conversion, so a large output does not stall the
    // window; UniformLineBreaks gives no such callback.
    MakeLineBreaksUniform(result.Output, hooks.ProcessMessages);
    MakeLineBreaksUniform(result.Error, hooks.ProcessMessages);
    result.ExitStatus = run.ExitStatus;
    result.Signal = run.Signal;
    result.Stopped = run.Stopped;
    result.Seconds = run.Seconds;
    return result;
}

JobResult ExecuteJob(const JobSettings& job, const std::string& inputText, const RunHooks& hooks) {
    EnterWorkingFolder(job.Folder);
    return RunJob(job, inputText, hooks);
}
