// What recording a window run into the history costs: Execute through the window logic
// (a plain C++ front end, no toolkit) from the click until the job has ended, with the
// 実行 menu's "実行履歴を記録する" on against the same window with it off, run side by side
// in turns. Each run has a window of its own, so that no run pays for decoding the one
// before it. Prints the median and the spread of each, for the time from the click to the
// job's end and for the window process's own processor time (user and system) in it,
// which the machine's load changes less; asserts none.
// Usage: velbrask_window_record_bench [--rounds=N] [--mib=N]
#include "BenchSupport.h"
#include "HistoryRecording.h"
#include "RunHistory.h"
#include "ScriptedFrontEnd.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Figures {
    std::vector<double> Seconds, Processor;
    static std::string Text(const std::vector<double>& values) {
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        return Fixed(Median(values) * 1000, 1) + " ms (" + Fixed(*low * 1000, 1) + "–" +
               Fixed(*high * 1000, 1) + ")";
    }
};

struct Measured {
    double Seconds = 0, Processor = 0;
};

double ProcessorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One Execute of `program parameters` in a new window, recording as `record` says.
Measured ExecuteSeconds(const std::string& folder, bool record, const std::string& program,
                        const std::string& parameters) {
    ScriptedFrontEnd front;
    front.Logic->FormCreate();
    if (front.Logic->RecordingHistory() != record)
        front.Raise("RecordHistory1", WindowEvent::Click);
    front.SetText(SettingKey::ExeFile, program);
    front.SetText(SettingKey::Para, parameters);
    front.SetText(SettingKey::Folder, folder);
    const double start = Now(), processor = ProcessorSeconds();
    front.Logic->RunGuarded([&front] { front.Logic->Button7Click(); });
    const Measured measured{Now() - start, ProcessorSeconds() - processor};
    if (!front.Errors.empty())
        std::cerr << "window_record_bench: " << front.Errors.front() << "\n";
    return measured;
}

void Compare(const std::string& label, const std::string& folder, int rounds,
             const std::string& program, const std::string& parameters) {
    Figures off, on;
    ExecuteSeconds(folder, false, program, parameters); // neither pays for the first start
    for (int round = 0; round < rounds; ++round) {
        // Which goes first alternates.
        const bool onFirst = round % 2 == 1;
        for (int turn = 0; turn < 2; ++turn) {
            const bool record = (turn == 0) == onFirst;
            const Measured measured = ExecuteSeconds(folder, record, program, parameters);
            (record ? on : off).Seconds.push_back(measured.Seconds);
            (record ? on : off).Processor.push_back(measured.Processor);
        }
    }
    auto row = [&label](const std::string& what, const std::vector<double>& offFigures,
                        const std::vector<double>& onFigures) {
        std::cout << "| " << label << ", " << what << " | " << Figures::Text(offFigures) << " | "
                  << Figures::Text(onFigures) << " | "
                  << Fixed(Median(onFigures) / Median(offFigures), 3) << "× | "
                  << Fixed((Median(onFigures) - Median(offFigures)) * 1000, 1) << " ms |\n";
    };
    row("click to end", off.Seconds, on.Seconds);
    row("window's processor time", off.Processor, on.Processor);
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 7;
    int mib = 100;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--rounds=", 0) == 0)
            rounds = std::atoi(argument.c_str() + 9);
        else if (argument.rfind("--mib=", 0) == 0)
            mib = std::atoi(argument.c_str() + 6);
    }
    char stateTemplate[] = "/tmp/velbrask-record-bench-XXXXXX";
    const char* folder = ::mkdtemp(stateTemplate);
    if (folder == nullptr)
        return 1;
    ::setenv("XDG_STATE_HOME", folder, 1);
    // Three runs kept: the history does not fill the disk with 100 MiB outputs.
    const std::string state = std::string(folder) + "/velbrask";
    {
        ScriptedFrontEnd front; // makes the state folder
    }
    WriteHistoryLimits(state, HistoryLimits{3, HistoryLimits().MaxBytes});

    std::cout << "| job | recording off | recording on | ratio | difference |\n"
              << "|---|---:|---:|---:|---:|\n";
    Compare(std::to_string(mib) + " MiB on stdout", folder, rounds, HELPER_WRITE_STREAMS,
            "out=" + std::to_string(std::uint64_t(mib) << 20));
    Compare("small job", folder, rounds * 4, HELPER_EXIT_WITH, "0");
    std::system((std::string("rm -rf '") + folder + "'").c_str());
    return 0;
}
