#pragma once
// Many jobs in one process: the counts that must stay flat, printed at intervals.
#include <functional>
#include <string>

// Runs `job` `count` times, printing the open descriptors, the child processes and the
// resident memory before the first run and after every `every` runs. `job` returns false
// when a run went wrong; the soak then says so and goes on. Returns the failed runs.
int Soak(const std::string& title, int count, int every, const std::function<bool()>& job);

// `--soak COUNT EVERY PROGRAM`: the runner alone, each job writing to both streams and
// reading a short input.
int RunnerSoakMain(int count, int every, const std::string& program);
