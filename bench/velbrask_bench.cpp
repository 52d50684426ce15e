// The runner's benchmarks: capture into texts, streaming through velbrask-run, input
// throughput, each against Python's subprocess.run and a raw pipe, the runner's soak,
// and how fast a job ends when stopped or fed endlessly. Prints figures; asserts none.
// Usage: velbrask_bench [--quick] [--only=LIST] where LIST is a comma-separated choice of capture,
// stream, input, soak, jobcontrol.
#include "BenchSupport.h"
#include "Contenders.h"
#include "Machine.h"
#include "Soak.h"
#include "StopBench.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sys/wait.h>
#include <utility>

namespace {

// The helper program is the first element of every command the sections build; its later arguments
// are steps such as out=N, err=N or read.
const std::string kWriteStreams = HELPER_WRITE_STREAMS;
const std::string kPythonContender = PYTHON_CONTENDER;
const std::string kVelbraskRun = VELBRASK_RUN; // empty when not built

struct Options {
    bool Quick = false;
    std::vector<std::string> Only; // empty: everything
    bool Wants(const std::string& section) const {
        return Only.empty() || std::find(Only.begin(), Only.end(), section) != Only.end();
    }
};

// One contender's runs at one size.
struct Runs {
    // Each contender gets its own Runs object, and the name is printed as the first column of its
    // row.
    explicit Runs(std::string name) : Name(std::move(name)) {}
    std::string Name;
    std::vector<double> Seconds;
    double PeakMiB = 0; // the largest of the runs
    bool Wrong = false; // a run gave other byte counts than written

    // Keeps every run's time for the median, but only the largest peak seen.
    void Add(double seconds, double peakMiB) {
        Seconds.push_back(seconds);
        PeakMiB = std::max(PeakMiB, peakMiB);
    }
    // Uses the median of the runs: 64 MiB with a median of 0.5 s gives 128 MiB/s.
    double MiBPerSecond(double mib) const { return mib / Median(Seconds); }
};

// Truncates to whole bytes.
std::size_t Bytes(double mib) {
    return static_cast<std::size_t>(mib * kMiB);
}

// The helper's steps writing `mib` to standard output, or half of it to each stream.
std::vector<std::string> WriteCommand(double mib, bool split) {
    const std::size_t total = Bytes(mib);
    if (!split)
        return {kWriteStreams, "out=" + std::to_string(total)};
    // Standard error gets the remainder, so an odd total is kept whole: 5 bytes split into out=2
    // and err=3.
    return {kWriteStreams, "out=" + std::to_string(total / 2),
            "err=" + std::to_string(total - total / 2)};
}

// head is taken by value, so the caller's vector is not changed.
std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A key the run did not report gives -1, which never equals a byte count, so a missing figure also
// marks the run Wrong.
double Counted(const Finished& run, const char* key) {
    auto found = run.Reported.find(key);
    return found == run.Reported.end() ? -1 : std::stod(found->second);
}

// These are the seconds the contender measured and reported itself, not time taken here around the
// process.
double ReportedSeconds(const Finished& run) {
    return Counted(run, "seconds");
}

// The peak memory of a contender that captured nothing: what its process needs anyway.
double IdlePeak(const std::vector<std::string>& argv) {
    // Runs the contender's argv with no helper steps three times and takes the median peak, which
    // is the baseline that extra/size subtracts.
    std::vector<double> peaks;
    for (int i = 0; i < 3; ++i)
        peaks.push_back(RunMeasured(argv).PeakMiB);
    return Median(peaks);
}

void PrintHeader(const char* what) {
    std::printf("  %-30s %9s %9s %10s %12s\n", what, "MiB/s", "seconds", "peak MiB", "extra/size");
}

// `idle` < 0: no memory ratio for this contender; a peak of 0: not measured.
void PrintRuns(const Runs& runs, double mib, double idle) {
    // The ratio reads (peak - idle) / size: a 64 MiB capture peaking at 80 MiB against an idle 16
    // MiB gives 1.00.
    std::string ratio = "-";
    if (idle >= 0)
        ratio = Fixed((runs.PeakMiB - idle) / mib, 2);
    const std::string peak = runs.PeakMiB > 0 ? Fixed(runs.PeakMiB) : "-";
    std::printf("  %-30s %9s %9s %10s %12s%s\n", runs.Name.c_str(),
                Fixed(runs.MiBPerSecond(mib)).c_str(), Fixed(Median(runs.Seconds), 3).c_str(),
                peak.c_str(), ratio.c_str(), runs.Wrong ? "  WRONG BYTE COUNTS" : "");
}

// Divides their median seconds by ours, so a value above 1 means ours was faster: 0.5 s against
// 0.2 s prints 2.50x.
void PrintRatio(const char* what, const Runs& ours, const Runs& theirs) {
    std::printf("  %s: %sx\n", what,
                Fixed(Median(theirs.Seconds) / Median(ours.Seconds), 2).c_str());
}

void CaptureSection(const Options& options) {
    const std::vector<double> sizes =
        options.Quick ? std::vector<double>{1, 16, 64} : std::vector<double>{1, 64, 512};
    const std::string self = SelfPath();
    // Runs this same program again with --measure, which main hands to MeasureMain before any
    // option parsing.
    const std::vector<std::string> runnerArgv = {self, "--measure", "capture"};
    const std::vector<std::string> pythonArgv = {"python3", kPythonContender, "capture"};
    // The idle peaks are measured once and used for every size.
    const double runnerIdle = IdlePeak(With(runnerArgv, {kWriteStreams}));
    const double pythonIdle = IdlePeak(With(pythonArgv, {kWriteStreams}));
    std::printf("\n== Capture: RunRedirected's texts vs subprocess.run(capture_output=True)\n"
                "  Each run in a fresh process; medians; peak = the largest of the runs' own\n"
                "  peak resident memory (VmHWM); extra/size = (peak - the same process\n"
                "  capturing nothing) / captured size.\n"
                "  Capturing nothing: RunRedirected %s MiB, python3 %s MiB.\n",
                Fixed(runnerIdle).c_str(), Fixed(pythonIdle).c_str());

    for (double mib : sizes) {
        for (bool split : {false, true}) {
            // In full mode the 512 MiB size uses 3 repeats and smaller sizes use 5; quick mode
            // always uses 3.
            const int repeats = options.Quick ? 3 : (mib >= 512 ? 3 : 5);
            const std::vector<std::string> command = WriteCommand(mib, split);
            const std::size_t total = Bytes(mib);
            // These are the byte counts WriteCommand asks for, and each contender's reported
            // output and error counts must match them.
            const double outBytes = static_cast<double>(split ? total / 2 : total);
            const double errBytes = static_cast<double>(total) - outBytes;
            Runs raw{"raw pipe (child | cat)"}, runner{"RunRedirected"},
                python{"python3 subprocess.run"};
            for (int i = 0; i < repeats; ++i) {
                // The raw pipe has no peak measured; the peak of 0 makes its row print "-".
                raw.Add(RawDrainSeconds(command), 0);
                // Within each repeat, the raw pipe, RunRedirected and python3 run in turn, so any
                // drift in the machine spreads over all three.
                for (auto [runs, argv] : {std::pair<Runs*, std::vector<std::string>>{
                                              &runner, With(runnerArgv, command)},
                                          {&python, With(pythonArgv, command)}}) {
                    Finished run = RunMeasured(argv);
                    runs->Add(ReportedSeconds(run), run.PeakMiB);
                    if (Counted(run, "output") != outBytes || Counted(run, "error") != errBytes)
                        runs->Wrong = true;
                }
            }
            std::printf("\n  %s MiB %s\n", Fixed(mib, 0).c_str(),
                        split ? "split over standard output and error" : "on standard output");
            PrintHeader("contender");
            // An idle value of -1 leaves the raw pipe's extra/size column as "-".
            PrintRuns(raw, mib, -1);
            PrintRuns(runner, mib, runnerIdle);
            PrintRuns(python, mib, pythonIdle);
            PrintRatio("RunRedirected speed / python3", runner, python);
            PrintRatio("RunRedirected speed / raw pipe", runner, raw);
        }
    }
}

void StreamSection(const Options& options) {
    std::printf("\n== Streaming: velbrask-run passing both streams on, vs a raw pipe\n");
    // The build leaves this path empty when velbrask-run was not built, and the section is then
    // skipped.
    if (kVelbraskRun.empty()) {
        std::printf("  skipped: velbrask-run is not part of this build\n");
        return;
    }
    std::printf("  velbrask-run JOB >/dev/null 2>/dev/null against child | cat >/dev/null;\n"
                "  seconds from the start to the end of all processes; peak = velbrask-run's\n"
                "  ru_maxrss (at most too high: it also counts this program's small peak).\n");
    ScratchFolder folder;
    const std::string jobPath = folder.Path() + "/job.ini";
    // Each case is a size in MiB and whether the output is split over both streams.
    const std::vector<std::pair<double, bool>> cases =
        options.Quick ? std::vector<std::pair<double, bool>>{{16, false}, {128, false}, {128, true}}
                      : std::vector<std::pair<double, bool>>{
                            {64, false}, {1024, false}, {1024, true}, {4096, false}};
    for (auto [mib, split] : cases) {
        const std::vector<std::string> command = WriteCommand(mib, split);
        // The job file is rewritten for every case, so velbrask-run always runs the current
        // command.
        WriteJobFile(jobPath, command, folder.Path());
        Runs raw{"raw pipe (child | cat)"}, run{"velbrask-run"};
        const int repeats = mib >= 4096 ? 3 : 5;
        for (int i = 0; i < repeats; ++i) {
            raw.Add(RawDrainSeconds(command), 0);
            // Timed here from before the spawn to after the wait, so process start and exit are
            // part of the figure.
            const double start = Now();
            Finished finished = WaitFor(Spawn({kVelbraskRun, jobPath}));
            run.Add(Now() - start, finished.PeakMiB);
            // A signal or a nonzero exit status marks the whole row as wrong.
            if (!WIFEXITED(finished.Status) || WEXITSTATUS(finished.Status) != 0)
                run.Wrong = true;
        }
        std::printf("\n  %s MiB %s\n", Fixed(mib, 0).c_str(),
                    split ? "split over standard output and error" : "on standard output");
        PrintHeader("contender");
        PrintRuns(raw, mib, -1);
        PrintRuns(run, mib, -1);
        PrintRatio("velbrask-run speed / raw pipe", run, raw);
    }
}

void InputSection(const Options& options) {
    const double mib = options.Quick ? 16 : 64;
    const std::string bytes = std::to_string(Bytes(mib));
    // The "read" step makes the helper consume and count its standard input.
    const std::vector<std::string> command = {kWriteStreams, "read"};
    std::printf("\n== Input: %s MiB of standard input to a child that counts it\n"
                "  raw pipe = blocking writes into the child's standard input.\n",
                Fixed(mib, 0).c_str());
    Runs raw{"raw pipe (writes)"}, runner{"RunRedirected"}, python{"python3 subprocess.run"};
    const std::string self = SelfPath();
    for (int i = 0; i < 5; ++i) {
        // All three contenders run as separate measured processes, the raw pipe too, through
        // --measure raw-input with the same byte count.
        for (auto [runs, argv] :
             {std::pair<Runs*, std::vector<std::string>>{
                  &raw, With({self, "--measure", "raw-input", bytes}, command)},
              {&runner, With({self, "--measure", "input", bytes}, command)},
              {&python, With({"python3", kPythonContender, "input", bytes}, command)}}) {
            Finished run = RunMeasured(argv);
            runs->Add(ReportedSeconds(run), run.PeakMiB);
        }
    }
    PrintHeader("contender");
    PrintRuns(raw, mib, -1);
    PrintRuns(runner, mib, -1);
    PrintRuns(python, mib, -1);
    PrintRatio("RunRedirected speed / python3", runner, python);
    PrintRatio("RunRedirected speed / raw pipe", runner, raw);
}

// Quick mode runs 200 jobs with an interval of 50 instead of 2000 and 250; both numbers are passed
// to the --soak child.
void SoakSection(const Options& options) {
    const int count = options.Quick ? 200 : 2000;
    const int every = options.Quick ? 50 : 250;
    std::printf("\n");
    // Flushed before the child writes to the same standard output and error, so the header comes
    // before the child's lines.
    std::fflush(stdout);
    WaitFor(
        Spawn({SelfPath(), "--soak", std::to_string(count), std::to_string(every), kWriteStreams},
              -1, STDOUT_FILENO, STDERR_FILENO));
}

// Any argument other than --quick and --only sets bad, but parsing continues; main then prints the
// usage line.
Options ParseOptions(const std::vector<std::string>& arguments, bool& bad) {
    Options options;
    for (const std::string& argument : arguments) {
        if (argument == "--quick") {
            options.Quick = true;
        } else if (argument.rfind("--only=", 0) == 0) {
            std::string list = argument.substr(7) + ",";
            for (std::size_t comma; (comma = list.find(',')) != std::string::npos;
                 list.erase(0, comma + 1)) {
                if (comma > 0)
                    options.Only.push_back(list.substr(0, comma));
            }
        } else {
            bad = true;
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // The --measure and --soak forms are checked before option parsing, because the sections start
    // this same binary with them.
    if (!arguments.empty() && arguments[0] == "--measure")
        return MeasureMain({arguments.begin() + 1, arguments.end()});
    // The --soak form needs exactly four arguments; with any other count, it falls through to the
    // option parser and fails as bad.
    if (arguments.size() == 4 && arguments[0] == "--soak")
        return RunnerSoakMain(std::stoi(arguments[1]), std::stoi(arguments[2]), arguments[3]);

    bool bad = false;
    const Options options = ParseOptions(arguments, bad);
    if (bad) {
        std::cerr
            << "usage: velbrask_bench [--quick] [--only=capture,stream,input,soak,jobcontrol]\n";
        return 2;
    }
    PrintMachine("Runner benchmarks");
    // The sections run in this fixed order, whatever order --only lists them in.
    const std::pair<const char*, std::function<void(const Options&)>> sections[] = {
        {"capture", CaptureSection},
        {"stream", StreamSection},
        {"input", InputSection},
        {"soak", SoakSection},
        {"jobcontrol", [](const Options& chosen) { JobControlSection(chosen.Quick); }},
    };
    for (const auto& [name, section] : sections) {
        if (options.Wants(name)) {
            section(options);
            // Printed after each section, so a busy machine shows up next to the figures it
            // affected.
            std::printf("  (load average now: %s)\n", LoadAverage().c_str());
        }
    }
    return 0;
}
