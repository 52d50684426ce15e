#pragma once
// Which file a command line's program name leads to, said before anything runs
// (--dry-run): a program planted in the working folder, which is searched first, is
// seen before it would run.
#include <string>

// Looked up in the current directory, as the job's start would look it up: "runs FILE"
// with the file's full name, or why no file can be run.
std::string ProgramFileText(const std::string& commandLine);
