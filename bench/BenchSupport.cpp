/*
 * Helpers shared by the benchmarks: a monotonic clock and medians, starting programs through
 * posix_spawn with chosen standard descriptors, and waiting for them with their status, CPU time
 * and peak memory. RunMeasured ties these together: it spawns a program with its standard output
 * on a pipe, reads what it prints, waits for it, and parses the key=value words that the child
 * wrote with Report and ReportPeakMemory. The remaining functions read the process's own counts
 * from /proc, make a self-removing temporary folder, format figures and write job files.
 */
#include "BenchSupport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

double Now() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // Sorts a copy, then takes the middle one or the mean of the two middle ones: {3,1,2} gives 2,
    // while {4,1,3,2} gives (2+3)/2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

pid_t Spawn(const std::vector<std::string>& argv, int input, int output, int error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int targets[3] = {input, output, error};
    for (int target = 0; target < 3; ++target) {
        // A negative descriptor opens /dev/null instead: read-only for descriptor 0 and write-only
        // for 1 and 2.
        if (targets[target] < 0)
            posix_spawn_file_actions_addopen(&actions, target, "/dev/null",
                                             target == 0 ? O_RDONLY : O_WRONLY, 0);
        else
            posix_spawn_file_actions_adddup2(&actions, targets[target], target);
    }
    // Closes descriptors 3 and up in the child, so that pipe ends the caller holds do not keep
    // pipes open past their owner's close.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    std::vector<char*> args;
    // The pointers point into the strings of argv, so they are valid only while argv lives;
    // posix_spawnp needs the list to end with a null pointer.
    for (const std::string& argument : argv)
        args.push_back(const_cast<char*>(argument.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns an error number rather than setting errno, which is why strerror takes
    // `failure`.
    const int failure = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        std::cerr << "cannot start " << argv[0] << ": " << std::strerror(failure) << "\n";
        return -1;
    }
    return pid;
}

Finished WaitFor(pid_t pid) {
    Finished finished;
    rusage usage{};
    // Retries only when interrupted by a signal; the resource usage covers the reaped process and
    // the children it waited for.
    while (::wait4(pid, &finished.Status, 0, &usage) < 0 && errno == EINTR) {
    }
    finished.PeakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // KiB on Linux
    finished.CpuSeconds =
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return finished;
}

Finished RunMeasured(const std::vector<std::string>& argv) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    const double start = Now();
    const pid_t pid = Spawn(argv, -1, fds[1], STDERR_FILENO);
    ::close(fds[1]);
    std::string printed;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0)
            printed.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    // A failed spawn still reaches this point, because the closed write end makes the read return
    // end of file at once.
    if (pid < 0)
        return {};
    Finished finished = WaitFor(pid);
    finished.Seconds = Now() - start;
    std::istringstream words(printed);
    std::string word;
    while (words >> word) {
        const std::size_t equals = word.find('=');
        // Words without '=' are skipped, and a repeated key keeps its last value. For example,
        // "peak_kib=2048" becomes PeakMiB 2048/1024 = 2 below, replacing ru_maxrss.
        if (equals != std::string::npos)
            finished.Reported[word.substr(0, equals)] = word.substr(equals + 1);
    }
    auto peak = finished.Reported.find("peak_kib");
    if (peak != finished.Reported.end())
        finished.PeakMiB = std::stod(peak->second) / 1024.0;
    return finished;
}

void Report(const std::string& key, double value) {
    std::printf("%s=%.9g\n", key.c_str(), value);
    // Flushed at once, so that the pair does not stay in the stdio buffer while standard output is
    // a fully buffered pipe.
    std::fflush(stdout);
}

void ReportPeakMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The line reads like "VmHWM:   1234 kB": strtod skips the blanks and stops at " kB", so
        // the value is in KiB.
        if (line.rfind("VmHWM:", 0) == 0)
            Report("peak_kib", std::strtod(line.c_str() + 6, nullptr));
    }
}

std::string SelfPath() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

int OpenDescriptorCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count - 1; // the iterator's own
}

int ChildProcessCount() {
    const std::string self = std::to_string(::getpid());
    int count = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        // Only the all-digit entries of /proc are processes; fields after the name are the state
        // and then the parent pid, so unreaped children count too.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (name) state ppid ...; the name may hold blanks and parentheses.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        std::string state, parent;
        if (rest >> state >> parent && parent == self)
            ++count;
    }
    return count;
}

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velbrask-bench-XXXXXX");
    // mkdtemp replaces the XXXXXX in place and creates the folder; on failure path_ stays empty,
    // and the destructor then removes nothing.
    if (::mkdtemp(pattern.data()))
        path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

std::string Fixed(double value, int decimals) {
    char text[64];
    // With one decimal place, 12.34 becomes "12.3".
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void WriteJobFile(const std::string& path, const std::vector<std::string>& command,
                  const std::string& folder) {
    std::string parameters;
    for (std::size_t i = 1; i < command.size(); ++i)
        parameters += (i > 1 ? " " : "") + command[i];
    std::ofstream job(path);
    job << "[Setting]\nExeFile=" << command.front() << "\nPara=" << parameters
        << "\nParaFile=\nInputFile=\nOutputFile=\nFolder=" << folder
        << "\n[Flag]\nOutMode=0\nInMode=0\nExeFile=0\nParaFile=0\nInputFile=0\nOutputFile=0\n";
}
