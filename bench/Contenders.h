#pragma once
// The things measured. The runner's own measurements run in a fresh copy of the
// benchmark program (`velbrask_bench --measure ...`), so that the peak memory read from
// that process is the run's alone; the raw pipes are plain processes joined by pipes.
#include <string>
#include <vector>

// `--measure` entry: capture PROGRAM [STEP...] | input BYTES PROGRAM [STEP...] |
// raw-input BYTES PROGRAM [STEP...]. Prints seconds= and byte counts. Returns the exit
// status for the copy.
int MeasureMain(const std::vector<std::string>& arguments);

// The command line that RunRedirected gets for `command` (the program name quoted).
std::string CommandLineOf(const std::vector<std::string>& command);

// Runs `command` with its standard output and standard error each drained by a `cat`
// into /dev/null, started without a shell; seconds from the start until all have ended.
double RawDrainSeconds(const std::vector<std::string>& command);
