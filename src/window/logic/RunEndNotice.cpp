/*
 * Decides whether a run's end earns a desktop notice, and builds its text from the program's short
 * name and the run's end status.
 */
#include "RunEndNotice.h"

#include "CommandLine.h"
#include "ExecuteJob.h"
#include "JobControl.h"
#include "PathChars.h"
#include "ProgramStart.h"

#include <vector>

bool RunEndNoticeWanted(double seconds, bool windowActive, bool switchedOn,
                        double thresholdSeconds) {
    return switchedOn && !windowActive && seconds >= thresholdSeconds;
}

std::string ProgramShortName(const std::string& commandLine) {
    const std::vector<std::string> words = SplitCommandLine(commandLine);
    // A command line that splits into no words gives an empty name, so the notice text starts with
    // ": ".
    if (words.empty())
        return std::string();
    const std::string& program = words.front();
    // Only the first word matters, so the parameters are ignored. The substring from FolderPartEnd
    // keeps only the last part, as in "/usr/bin/sort" to "sort".
    return program.substr(pathchars::FolderPartEnd(program, HostPathStyle()));
}

std::string RunEndNoticeText(const std::string& program, const JobResult& result) {
    return program + ": " + EndStatusText(result);
}
