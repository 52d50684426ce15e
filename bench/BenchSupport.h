#pragma once
// What the benchmarks share: a clock, medians, starting programs without a shell and
// waiting for them with their resource usage, and the process's own descriptor, child
// and memory counts.
#include <cstddef>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

constexpr double kMiB = 1024.0 * 1024.0;

// Seconds on a monotonic clock.
double Now();

double Median(std::vector<double> values);

// Starts `argv` (argv[0] a path, or a name looked up in PATH) with the given descriptors as its
// standard input, output and error; -1 means /dev/null. Every other descriptor stays behind.
// Returns the pid, or -1 with a message on standard error.
pid_t Spawn(const std::vector<std::string>& argv, int input = -1, int output = -1, int error = -1);

struct Finished {
    int Status = 0;        // as waitpid gives it
    double PeakMiB = 0;    // ru_maxrss of the process and the children it waited for
    double Seconds = 0;    // from the spawn to the end, as the caller saw it
    double CpuSeconds = 0; // user and system time of the process (and children it waited for)
    std::map<std::string, std::string> Reported; // key=value pairs it printed
};

// Waits for `pid` and gives its status and peak resident memory.
Finished WaitFor(pid_t pid);

// Runs `argv` in a fresh process with its standard output on a pipe, reads the
// key=value pairs it prints (blank or line separated), and waits for it.
Finished RunMeasured(const std::vector<std::string>& argv);

// Prints "key=value" pairs for RunMeasured to read.
void Report(const std::string& key, double value);

// Reports this process's peak resident memory since it started its program (VmHWM),
// which RunMeasured then takes instead of ru_maxrss: a process started with vfork, as
// posix_spawn does, is charged in ru_maxrss with its parent's peak as well.
void ReportPeakMemory();

// This program's own file, for starting a copy of itself.
std::string SelfPath();

// Counts in this process: open descriptors, live or unreaped child processes, and
// resident memory.
int OpenDescriptorCount();
int ChildProcessCount();
double ResidentMiB();

// A temporary folder, removed with its contents at the end.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Writes a job file that runs command[0] with the rest as its parameters in `folder`.
void WriteJobFile(const std::string& path, const std::vector<std::string>& command,
                  const std::string& folder);

// The figure as text with `decimals` places.
std::string Fixed(double value, int decimals = 1);
