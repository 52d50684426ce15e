// Both streams in arrival order over a large output: lines of 64 bytes written in turns of
// 64 KiB to standard output's and standard error's captures (each with its default 64 MiB
// of memory, the rest spilled), every turn noted in an arrival record as the runner notes
// a read; then the time-ordered index built in slices of 4 MiB, as a view would drive it,
// against `wc -l` over the same bytes in one file. Prints the index's time and ratio, its
// longest slice, a random line's cost, and the memory the index held.
// Usage: velbrask_timeorder_bench [MiB] (default 512).
#include "ArrivalRecord.h"
#include "BenchSupport.h"
#include "OutputCapture.h"
#include "TimeOrderedLines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 512;
    ScratchFolder folder;
    const std::string file = folder.Path() + "/output.txt";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    auto output = std::make_shared<OutputCapture>();
    auto error = std::make_shared<OutputCapture>();
    auto arrivals = std::make_shared<ArrivalRecord>();
    std::string line(63, '.');
    line += '\n';
    std::string turn;
    while (turn.size() < (64u << 10))
        turn += line;
    const std::size_t turns = (mib << 20) / turn.size();
    ArrivalRecord::Clock::time_point at = arrivals->Start();
    for (std::size_t n = 0; n < turns; ++n) {
        OutputCapture& capture = n % 2 == 0 ? *output : *error;
        capture.Append(turn.data(), turn.size());
        at += std::chrono::milliseconds(1);
        arrivals->Note(static_cast<int>(n % 2), capture.Size(), at);
        if (::write(fd, turn.data(), turn.size()) != static_cast<ssize_t>(turn.size()))
            return 1;
    }
    output->Finish();
    error->Finish();
    arrivals->Finish();
    ::close(fd);

    const std::string counted = folder.Path() + "/count.txt";
    double wcSeconds = 0;
    for (int round = 0; round < 2; ++round) { // the first warms the page cache
        const int out = ::open(counted.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const double start = Now();
        WaitFor(Spawn({"wc", "-l", file}, -1, out));
        wcSeconds = Now() - start;
        ::close(out);
    }

    const double residentBefore = ResidentMiB();
    TimeOrderedLines lines(output, error, arrivals);
    const double start = Now();
    double longest = 0;
    while (!lines.Complete()) {
        const double sliceStart = Now();
        lines.IndexOn(std::size_t(4) << 20);
        longest = std::max(longest, Now() - sliceStart);
    }
    const double total = Now() - start;
    const double residentIndexed = ResidentMiB();

    std::mt19937 random(1);
    constexpr int kLookups = 1000;
    const double lookupStart = Now();
    std::size_t bytes = 0;
    for (int i = 0; i < kLookups; ++i)
        bytes += lines.At(random() % lines.Count()).Length;
    const double lookup = (Now() - lookupStart) / kLookups;

    std::printf("time order %zu MiB (%s, %zu record entries): %zu lines (%zu bytes looked up)\n",
                mib, output->Spilled() ? "spilled" : "in memory", arrivals->Count(), lines.Count(),
                bytes);
    std::printf("  index           %8.1f ms   wc -l %8.1f ms   ratio %.2f\n", total * 1000,
                wcSeconds * 1000, total / wcSeconds);
    std::printf("  longest slice   %8.1f ms (4 MiB budget)\n", longest * 1000);
    std::printf("  a random line   %8.3f ms\n", lookup * 1000);
    std::printf("  resident        +%.1f MiB for the index\n", residentIndexed - residentBefore);
    return 0;
}
