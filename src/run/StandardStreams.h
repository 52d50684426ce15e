#pragma once
// velbrask-run's standard input and the job file.
#include <string>

// The descriptor whose bytes the job reads: standard input, or -1 when it is a terminal
// (someone typing is not the job's input) or closed. With -1 the job's input is closed
// at once.
int StreamableInput();

// Empty when `path` names a regular file that can be read, else why it cannot be.
std::string JobFileProblem(const std::string& path);
