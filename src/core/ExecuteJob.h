#pragma once
// Execute without the window: the working folder, the command line, the run, and the
// two texts made ready for the output boxes.
#include "ConsoleRedirect.h"
#include "JobSettings.h"

#include <stdexcept>
#include <string>
#include <vector>

// The job's folder could not be entered: "フォルダ %s に移動できません。" and, on the
// next lines, the system's error as EOSError words it.
class EFolderError : public std::runtime_error {
  public:
    EFolderError(const std::string& folder, int errorCode);
    std::string Folder;
    int ErrorCode;
};

// Makes the folder that `folderText` names the current directory (JobFolderPath: a
// relative name against StartFolder, EmptyFolderPath() when it is empty). A folder that
// cannot be entered throws EFolderError, naming the field's text (or the folder an
// empty field stands for), and leaves the current directory as it was: the job must not
// run anywhere else.
void EnterWorkingFolder(const std::string& folderText);

// CR LF, a lone CR and a lone LF each become one LF (the boxes' line break).
std::string UniformLineBreaks(const std::string& text);

struct JobResult {
    std::string Output;   // standard output, line breaks uniform
    std::string Error;    // standard error, line breaks uniform
    int ExitStatus = 0;   // as RunResult::ExitStatus
    int Signal = 0;       // the signal that ended the program; 0 when it exited
    bool Stopped = false; // the job was stopped through RunHooks::StopRequested
    double Seconds = 0;   // from the program's start to its end
};

// What "カラー出力" changes in the program's environment: FORCE_COLOR=1 and
// CLICOLOR_FORCE=1 set, NO_COLOR removed.
std::vector<EnvironmentChange> ColorEnvironment();

// What the job changes in its program's environment: ColorEnvironment() for a job with
// Color, then the job's own variables (EnvironmentChanges), so that a variable the user
// names wins.
std::vector<EnvironmentChange> JobEnvironmentChanges(const JobSettings& job);

// Composes the command line and runs it in the current directory with `inputText` on
// standard input (and JobEnvironmentChanges(job) after the hooks' own changes). A start
// failure propagates as EOSError. The time limit is the caller's to keep.
JobResult RunJob(const JobSettings& job, const std::string& inputText, const RunHooks& hooks = {});

// EnterWorkingFolder(job.Folder) then RunJob.
JobResult ExecuteJob(const JobSettings& job, const std::string& inputText,
                     const RunHooks& hooks = {});
