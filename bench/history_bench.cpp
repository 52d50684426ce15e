// The history of runs: what --record costs velbrask-run for 100 MiB of output and for a
// small job, against the same velbrask-run not recording, run side by side; and listing
// 1,000 recorded runs, against GNU ls -lR over the same folders. Prints figures; asserts
// none.
// Usage: velbrask_history_bench [--quick] [--only=record,list]
#include "BenchSupport.h"
#include "RunHistory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Options {
    bool Quick = false;
    std::vector<std::string> Only;
    bool Wants(const std::string& section) const {
        return Only.empty() || std::find(Only.begin(), Only.end(), section) != Only.end();
    }
};

// Seconds for one whole velbrask-run, its streams into /dev/null.
double RunSeconds(const std::vector<std::string>& argv) {
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const double start = Now();
    const Finished finished = WaitFor(Spawn(argv, -1, sink, sink));
    const double seconds = Now() - start;
    ::close(sink);
    if (finished.Status != 0)
        std::cerr << "history_bench: " << argv[0] << " ended with status " << finished.Status
                  << "\n";
    return seconds;
}

// velbrask-run with and without --record, alternating within each round.
void CompareRecording(const std::string& label, const std::string& job, int rounds) {
    std::vector<double> plain, recorded;
    RunSeconds({VELBRASK_RUN, job}); // neither pays alone for the first start
    for (int round = 0; round < rounds; ++round) {
        plain.push_back(RunSeconds({VELBRASK_RUN, job}));
        recorded.push_back(RunSeconds({VELBRASK_RUN, "--record", job}));
    }
    const double off = Median(plain), on = Median(recorded);
    std::cout << "| " << label << " | " << Fixed(off * 1000, 1) << " ms | " << Fixed(on * 1000, 1)
              << " ms | " << Fixed(on / off, 3) << "× | " << Fixed((on - off) * 1000, 1)
              << " ms |\n";
}

// What keeping the output in a file costs at all: the child into `cat`, against the child
// into GNU tee writing a file, both into /dev/null, side by side.
void CompareTee(const std::string& folder, int rounds) {
    const std::string child =
        std::string(HELPER_WRITE_STREAMS) + " out=" + std::to_string(100 << 20);
    const std::string file = folder + "/tee.out";
    std::vector<double> cat, tee;
    for (int round = 0; round < rounds; ++round) {
        cat.push_back(RunSeconds({"sh", "-c", child + " | cat"}));
        std::remove(file.c_str());
        tee.push_back(RunSeconds({"sh", "-c", child + " | tee " + file}));
    }
    const double plain = Median(cat), kept = Median(tee);
    std::cout << "| 100 MiB: child \\| cat against child \\| tee FILE | " << Fixed(plain * 1000, 1)
              << " ms | " << Fixed(kept * 1000, 1) << " ms | " << Fixed(kept / plain, 3) << "× | "
              << Fixed((kept - plain) * 1000, 1) << " ms |\n";
}

void RecordSection(const Options& options, const std::string& folder) {
    std::cout << "Recording: velbrask-run JOB against velbrask-run --record JOB, medians\n\n"
              << "| job | recording off | --record | ratio | difference |\n"
              << "|---|---:|---:|---:|---:|\n";
    const std::string big = folder + "/big.ini";
    WriteJobFile(big, {HELPER_WRITE_STREAMS, "out=" + std::to_string(100 << 20)}, folder);
    CompareRecording("100 MiB on stdout", big, options.Quick ? 3 : 7);
    CompareTee(folder, options.Quick ? 3 : 7);
    const std::string small = folder + "/small.ini";
    WriteJobFile(small, {HELPER_EXIT_WITH, "0"}, folder);
    CompareRecording("small job (exits at once)", small, options.Quick ? 10 : 30);
}

void ListSection(const Options& options, const std::string& state) {
    const int runs = 1000;
    HistoryLimits limits;
    limits.MaxRuns = runs;
    WriteHistoryLimits(state, limits);
    for (int i = 0; i < runs; ++i) {
        RunRecorder::Start start;
        start.Job.ExeFile = "prog";
        start.Job.Para = "--number " + std::to_string(i);
        start.CommandLine = start.Job.ExeFile + " " + start.Job.Para;
        start.Folder = state;
        RunRecorder recorder(state, start);
        recorder.AddOutput("output\n", 7);
        recorder.Finish({});
    }
    const std::string history = HistoryFolder(state);
    std::vector<double> listing, tool, ls;
    std::size_t listed = 0;
    for (int round = 0; round < (options.Quick ? 3 : 7); ++round) {
        double start = Now();
        listed = ListHistory(state).Entries.size();
        listing.push_back(Now() - start);
        tool.push_back(RunSeconds({VELBRASK_RUN, "--history"}));
        ls.push_back(RunSeconds({"ls", "-lR", history}));
    }
    std::cout
        << "\nListing " << listed << " runs, newest first, medians\n\n"
        << "| ListHistory (in process) | velbrask-run --history | ls -lR | ListHistory / ls |\n"
        << "|---:|---:|---:|---:|\n"
        << "| " << Fixed(Median(listing) * 1000, 1) << " ms | " << Fixed(Median(tool) * 1000, 1)
        << " ms | " << Fixed(Median(ls) * 1000, 1) << " ms | "
        << Fixed(Median(listing) / Median(ls), 2) << "× |\n";
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick") {
            options.Quick = true;
        } else if (argument.rfind("--only=", 0) == 0) {
            std::string list = argument.substr(7);
            for (std::size_t at = 0; at <= list.size();) {
                const std::size_t comma = std::min(list.find(',', at), list.size());
                options.Only.push_back(list.substr(at, comma - at));
                at = comma + 1;
            }
        } else {
            std::cerr << "usage: velbrask_history_bench [--quick] [--only=record,list]\n";
            return 2;
        }
    }
    ScratchFolder scratch;
    // Every velbrask-run started here records into this folder's history, not the user's.
    const std::string state = scratch.Path() + "/state";
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    ::mkdir(state.c_str(), 0700);
    const std::string stateFolder = state + "/velbrask";
    ::mkdir(stateFolder.c_str(), 0700);
    if (options.Wants("record"))
        RecordSection(options, scratch.Path());
    if (options.Wants("list")) {
        // A state of its own: the runs recorded above would be counted too.
        const std::string listState = scratch.Path() + "/list";
        ::mkdir(listState.c_str(), 0700);
        ListSection(options, listState);
    }
    return 0;
}
