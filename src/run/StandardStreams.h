#pragma once
// velbrask-run's standard input and the job file.
#include <string>

// Which of the standard descriptors 0, 1 and 2 velbrask-run was started without.
struct ClosedStandardDescriptors {
    bool Input = false;
    bool Output = false;
    bool Error = false;
};

// Called first: a standard descriptor that is closed gets the null device in its place,
// so that no descriptor opened later lands there and takes what is meant for it. Says
// which were closed.
ClosedStandardDescriptors HoldStandardDescriptors();

// The descriptor whose bytes the job reads: standard input, or -1 when it is a terminal
// (someone typing is not the job's input) or closed. With -1 the job's input is closed
// at once.
int StreamableInput();

// Standard input when it is a terminal whose foreground velbrask-run holds (started in
// the foreground of a shell), to be handed to the job while it runs; else -1.
int ForegroundTerminal();

// Empty when `path` names a regular file that can be read, else why it cannot be.
std::string JobFileProblem(const std::string& path);

// A file opened to be a job's input (a run's recorded input), as a descriptor the job's
// input can be copied from; -1 when it cannot be read.
int OpenInputFile(const std::string& path);
void CloseInputFile(int fd);
