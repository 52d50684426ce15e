/*
 * Builds the command text that RunRedirected is given, by joining the job's fields as they stand.
 */
#include "CommandLine.h"

#include "Translate.h"

std::string OutputToken(int outMode) {
    return outMode == 1 ? " > " : "";
}

std::string ComposeCommandLine(const JobSettings& job) {
    std::string line;
    // The extra 7 covers the four blanks and the three characters of " > ".
    line.reserve(job.ExeFile.size() + job.Para.size() + job.ParaFile.size() + job.InputFile.size() +
                 job.OutputFile.size() + 7);
    line += job.ExeFile;
    line += ' ';
    line += job.Para;
    line += ' ';
    line += job.ParaFile;
    line += ' ';
    line += job.InputFile;
    line += ' ';
    // With OutMode 0 or -1 the token is empty, so OutputFile follows the blank after InputFile
    // directly.
    line += OutputToken(job.OutMode());
    line += job.OutputFile;
    return line;
}

std::string ComposePreviewLine(const JobSettings& job) {
    return VT_(" [コマンド] ") + ComposeCommandLine(job);
}
