#pragma once
// The job's environment in its settings file: section [Environment] with one
// "NAME=value" line per variable, read line by line as it stands (a value may hold "="
// and ";"), and in section [Velbrask] the keys Unset ("NAME1;NAME2") and TimeLimit
// (seconds). A file that has none of them is written without them.
#include "JobEnvironment.h"

#include <string>
#include <vector>

// The environment as `text` holds it. A line or name that cannot be used is skipped, and
// a warning naming it is added to `skipped` (e.g. "[Environment] 4 行目: 名前に空白は使え
// ません: MY VAR=1").
JobEnvironment ReadJobEnvironment(const std::string& text, std::vector<std::string>& skipped);

// `text` holding `environment`: the variables' lines of [Environment] replaced (comments
// and blank lines stay), Unset and TimeLimit set. What already reads as the same value is
// left as it is, so a file without them stays byte for byte. Names and values must be
// usable (JobEnvironmentProblem is empty).
std::string WithJobEnvironment(const std::string& text, const JobEnvironment& environment);

// Why `environment` cannot be stored, or empty when it can: a name or value that cannot
// be used, or a list of removed names longer than a value can be.
std::string JobEnvironmentProblem(const JobEnvironment& environment);
