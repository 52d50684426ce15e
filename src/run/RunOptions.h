#pragma once
// velbrask-run's command line: [--record] [--dry-run] [--timeout SECONDS] JOB.ini,
// the same with --rerun N in place of JOB.ini, --history [--json], or --help.
#include <string>
#include <vector>

struct RunOptions {
    bool Help = false;
    bool DryRun = false;
    double TimeoutSeconds = 0;    // 0: no time limit
    bool TimeoutGiven = false;    // --timeout was given: it overrides the job's TimeLimit
    bool Record = false;          // record the run in the history
    bool History = false;         // list the history instead of running a job
    bool Json = false;            // ... as one JSON array
    unsigned long long Rerun = 0; // run this run of the history again; 0: none
    std::string JobPath;
    std::string Error; // set when the arguments cannot be used; says why
};

// `arguments` are those after the program name. "--" ends the options, so a job file
// whose name starts with "-" can still be named.
RunOptions ParseRunOptions(const std::vector<std::string>& arguments);

// The text that --help prints (the system's own words: RunUsage.posix.cpp,
// RunUsage.windows.cpp). packaging/velbrask-run.1 says the same; a test holds them
// together.
std::string RunUsageText();

// Exit statuses of velbrask-run's own; otherwise it ends with the job's.
constexpr int kExitCannotStart = 127; // the job's program could not be started
constexpr int kExitRunFailed = 125;   // bad arguments, unreadable job file
constexpr int kExitTimedOut = 124;    // the time limit (--timeout or the job's) stopped the job
constexpr int kExitOutputFailed = 74; // the job's output could not be written (EX_IOERR)
// A stop signal N that velbrask-run received and passed on gives 128 + N.
