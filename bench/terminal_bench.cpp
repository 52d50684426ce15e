// The terminal decoder over large outputs, as an output box would drive it: the bytes
// decoded a slice at a time and the committed text taken after each slice. Three
// outputs of the same size: coloured build and test output, the same lines without their
// escape sequences (the contender: what colour costs is the ratio between the two), and
// progress lines redrawn after a CR. Prints the throughput of each, the longest slice,
// and the ratio; asserts nothing. Usage: velbrask_terminal_bench [MiB] [slice KiB]
// (default 100 and 1024).
#include "BenchSupport.h"
#include "TerminalDecoder.h"
#include "TerminalOutput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using terminal_output::ColouredLine;
using terminal_output::ProgressUpdate;
using terminal_output::WithoutEscapes;

template <typename Make> std::string Output(std::size_t size, Make make) {
    std::string output;
    output.reserve(size + 256);
    for (std::size_t n = 0; output.size() < size; ++n)
        output += make(n);
    return output;
}

struct Figures {
    double Seconds = 0;
    double LongestSlice = 0;
    std::size_t Shown = 0;
};

Figures Decode(const std::string& output, std::size_t slice) {
    TerminalDecoder decoder;
    Figures figures;
    DecodedText committed;
    const double start = Now();
    for (std::size_t at = 0; at < output.size(); at += slice) {
        const double sliceStart = Now();
        decoder.Append(output.data() + at, std::min(slice, output.size() - at));
        decoder.TakeCommitted(committed);
        figures.Shown += committed.Text.size();
        figures.LongestSlice = std::max(figures.LongestSlice, Now() - sliceStart);
    }
    decoder.Finish();
    decoder.TakeCommitted(committed);
    figures.Shown += committed.Text.size();
    figures.Seconds = Now() - start;
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const std::size_t slice = (argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1024) << 10;
    const std::size_t size = mib << 20;
    struct Kind {
        const char* Name;
        std::string Output;
        std::vector<Figures> Runs;
    };
    std::vector<Kind> kinds;
    kinds.push_back({"coloured", Output(size, ColouredLine), {}});
    kinds.push_back(
        {"plain", Output(size, [](std::size_t n) { return WithoutEscapes(ColouredLine(n)); }), {}});
    kinds.push_back({"progress", Output(size, ProgressUpdate), {}});
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) // the kinds alternate within each round
        for (Kind& kind : kinds)
            kind.Runs.push_back(Decode(kind.Output, slice));

    std::printf("terminal decoder, %zu MiB each, slices of %zu KiB, medians of %d runs\n", mib,
                slice >> 10, kRounds);
    std::printf("  %-9s %10s %10s %12s %12s\n", "output", "MiB/s", "shown MiB", "median ms",
                "longest slice");
    std::vector<double> medians;
    for (const Kind& kind : kinds) {
        std::vector<double> seconds, longest;
        for (const Figures& run : kind.Runs) {
            seconds.push_back(run.Seconds);
            longest.push_back(run.LongestSlice);
        }
        const double median = Median(seconds);
        medians.push_back(median);
        std::printf("  %-9s %10.0f %10.1f %12.1f %9.1f ms\n", kind.Name,
                    static_cast<double>(kind.Output.size()) / kMiB / median,
                    static_cast<double>(kind.Runs[0].Shown) / kMiB, median * 1000,
                    *std::max_element(longest.begin(), longest.end()) * 1000);
    }
    const double shownColoured = static_cast<double>(kinds[0].Runs[0].Shown);
    const double shownPlain = static_cast<double>(kinds[1].Runs[0].Shown);
    std::printf("  coloured / plain: %.2fx for the same bytes, %.2fx for the same shown text\n",
                medians[0] / medians[1], (medians[0] / shownColoured) / (medians[1] / shownPlain));
    return 0;
}
