#include "RunOptions.h"

RunOptions ParseRunOptions(const std::vector<std::string>& arguments) {
    RunOptions options;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-")
            files.push_back(argument);
        else if (argument == "--")
            optionsEnded = true;
        else if (argument == "--help" || argument == "-h")
            options.Help = true;
        else if (argument == "--dry-run")
            options.DryRun = true;
        else
            options.Error = "unknown option " + argument;
    }
    if (options.Help || !options.Error.empty())
        return options;
    if (files.size() != 1) {
        options.Error = files.empty() ? "no job file named" : "more than one job file named";
        return options;
    }
    options.JobPath = files.front();
    return options;
}

std::string RunUsageText() {
    return "Usage: velbrask-run [--dry-run] JOB.ini\n"
           "Runs the job saved in the settings file JOB.ini as the window's Execute does,\n"
           "without the window.\n"
           "\n"
           "  JOB.ini     the settings file, as given (relative to the current directory)\n"
           "  --dry-run   print the command line that the job would run, and run nothing\n"
           "  --help      show this text\n"
           "\n"
           "The job's program reads what velbrask-run reads on its standard input (read to\n"
           "its end first; nothing when it is a terminal), followed by the byte 0x1A. It\n"
           "runs in the job's folder, or in velbrask-run's own folder when that is empty.\n"
           "Its standard output and standard error are passed on unchanged as they come.\n"
           "\n"
           "Exit status: the program's own; 128+N when signal N ended it; 127 when it could\n"
           "not be started; 125 when velbrask-run could not run the job (bad arguments, a\n"
           "job file that cannot be read).\n";
}
