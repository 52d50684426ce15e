// "名前を付けて保存..." of a large output box: a spilled capture of 1 GiB (all but its first
// 64 MiB in the temporary file) saved by the window logic's background save, against `cp`
// of the same bytes from a file, and `cp` followed by a flush of the copy (the save flushes
// its file before it takes the chosen name). Side by side, alternating, in one run; the
// figures are medians. While the save runs the main thread polls it as the window's timer
// does and records the longest it waited beyond its interval: the event loop's longest
// wait. Usage: velbrask_save_bench [--quick] [MiB] (default 1024; --quick 256).
#include "BenchSupport.h"
#include "Machine.h"
#include "OutputCapture.h"
#include "OutputSave.h"
#include "OutputText.h"
#include "SameBytes.h"
#include "TextSnapshot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr double kTimerSeconds = 0.05; // the window's timer while a save runs

struct SaveRun {
    double Seconds = 0;
    double LongestWait = 0; // beyond the timer's interval
};

SaveRun TimeSave(const OutputText& box, const std::string& path) {
    SaveRun run;
    const double start = Now();
    OutputSave save(box.Snapshot(), path);
    double due = start + kTimerSeconds;
    while (save.Current() == OutputSave::State::Running) {
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, due - Now())));
        const double now = Now();
        run.LongestWait = std::max(run.LongestWait, now - due);
        due = now + kTimerSeconds;
    }
    run.Seconds = Now() - start;
    if (save.Current() != OutputSave::State::Saved) {
        std::fprintf(stderr, "save failed: %s\n", save.Error().c_str());
        std::exit(1);
    }
    return run;
}

double TimeCommands(const std::vector<std::vector<std::string>>& commands) {
    const double start = Now();
    for (const std::vector<std::string>& command : commands) {
        const Finished finished = WaitFor(Spawn(command));
        if (finished.Status != 0) {
            std::fprintf(stderr, "%s failed\n", command[0].c_str());
            std::exit(1);
        }
    }
    return Now() - start;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t mib = 1024;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            mib = 256;
        else
            mib = std::strtoul(argv[i], nullptr, 10);
    }
    PrintMachine("save of a large output box");
    ScratchFolder folder;
    const std::string source = folder.Path() + "/output.txt";
    const std::string copy = folder.Path() + "/copy.txt";
    const std::string saved = folder.Path() + "/saved.txt";

    // The same bytes in a capture (spilled past its 64 MiB) and in a file.
    auto capture = std::make_shared<OutputCapture>();
    std::string chunk;
    for (std::size_t n = 0; chunk.size() < (1u << 20); ++n)
        chunk += "line " + std::to_string(n) + " of the job's output, with some words\n";
    chunk.resize(1u << 20);
    if (!WriteToCaptureAndFile(
            mib, [&chunk](std::size_t) { return chunk; }, *capture, source))
        return 1;
    OutputText box;
    box.SetCapture(capture);

    std::vector<double> cp, cpSync, save, waits;
    for (int round = 0; round < 4; ++round) { // the first warms the page cache
        const double cpSeconds = TimeCommands({{"cp", source, copy}});
        ::unlink(copy.c_str());
        const double cpSyncSeconds = TimeCommands({{"cp", source, copy}, {"sync", copy}});
        ::unlink(copy.c_str());
        const SaveRun run = TimeSave(box, saved);
        ::unlink(saved.c_str());
        if (round == 0)
            continue;
        cp.push_back(cpSeconds);
        cpSync.push_back(cpSyncSeconds);
        save.push_back(run.Seconds);
        waits.push_back(run.LongestWait);
    }
    const double mibs = static_cast<double>(mib);
    const auto rate = [mibs](double seconds) { return mibs / seconds; };
    std::printf("save of %zu MiB (%s), medians of %zu rounds\n", mib,
                capture->Spilled() ? "spilled" : "in memory", save.size());
    std::printf("  cp              %8.0f ms  %6.0f MiB/s\n", Median(cp) * 1000, rate(Median(cp)));
    std::printf("  cp + sync file  %8.0f ms  %6.0f MiB/s\n", Median(cpSync) * 1000,
                rate(Median(cpSync)));
    std::printf(
        "  save            %8.0f ms  %6.0f MiB/s  save / cp %.2f  save / (cp + sync) %.2f\n",
        Median(save) * 1000, rate(Median(save)), Median(save) / Median(cp),
        Median(save) / Median(cpSync));
    std::printf(
        "  event loop's longest wait beyond its %.0f ms timer: %.1f ms (worst round %.1f ms)\n",
        kTimerSeconds * 1000, Median(waits) * 1000,
        *std::max_element(waits.begin(), waits.end()) * 1000);
    return 0;
}
