// Find over a large output box: a spilled capture of lines with a word on 1,000 of them,
// searched in slices as the window does, against grep over the same bytes in a file, side
// by side: a literal against `grep -c`, regular expressions (one starting with a letter, one
// with a class) against `grep -c -E`. Each
// contender runs three times, alternately; the best and the middle time are printed, with
// the time to the first match, the longest slice and the memory the search held. Then the
// longest slice at several budgets (bytes a slice), for the window's choice.
// Usage: velbrask_search_bench [MiB] (default 1024).
#include "BenchSupport.h"
#include "Machine.h"
#include "OutputCapture.h"
#include "OutputText.h"
#include "SameBytes.h"
#include "TextSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRounds = 3;

struct SearchRun {
    double Total = 0;
    double First = -1;
    double Longest = 0;
    std::size_t Held = 0;
    std::size_t Count = 0;
    std::size_t Lines = 0;
};

SearchRun Search(const OutputText& model, const std::string& pattern, bool regex,
                 std::size_t budget) {
    TextSearch search(model);
    SearchRun run;
    const double start = Now();
    search.SetPattern(pattern, SearchOptions{true, regex, TextEncoding::Utf8});
    while (!search.Done()) {
        const double sliceStart = Now();
        search.Continue(budget);
        const double sliceEnd = Now();
        run.Longest = std::max(run.Longest, sliceEnd - sliceStart);
        if (run.First < 0 && search.Count() > 0)
            run.First = sliceEnd - start;
        run.Held = std::max(run.Held, model.HeldBytes() + search.HeldBytes());
    }
    run.Total = Now() - start;
    run.Count = search.Count();
    run.Lines = search.LineCount();
    return run;
}

// grep's count goes to a file: with its output on /dev/null grep stops at the first match.
double Grep(const std::vector<std::string>& argv, const std::string& counted) {
    const int out = ::open(counted.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const double start = Now();
    WaitFor(Spawn(argv, -1, out));
    const double seconds = Now() - start;
    ::close(out);
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Compare(const char* name, const OutputText& model, const std::string& pattern, bool regex,
             const std::vector<std::string>& grep, const std::string& counted, std::size_t budget) {
    std::vector<double> ours, theirs;
    SearchRun last;
    Grep(grep, counted); // warms the page cache
    for (int round = 0; round < kRounds; ++round) {
        theirs.push_back(Grep(grep, counted));
        last = Search(model, pattern, regex, budget);
        ours.push_back(last.Total);
    }
    const double bestOurs = *std::min_element(ours.begin(), ours.end());
    const double bestTheirs = *std::min_element(theirs.begin(), theirs.end());
    std::printf("%s \"%s\": %zu matches on %zu lines\n", name, pattern.c_str(), last.Count,
                last.Lines);
    std::printf("  first match     %8.1f ms\n", last.First * 1000);
    std::printf("  full count      %8.1f ms best, %8.1f ms middle\n", bestOurs * 1000,
                Median(ours) * 1000);
    std::printf("  %-15s %8.1f ms best, %8.1f ms middle\n", regex ? "grep -c -E" : "grep -c",
                bestTheirs * 1000, Median(theirs) * 1000);
    std::printf("  ratio           %8.2f best, %8.2f middle\n", bestOurs / bestTheirs,
                Median(ours) / Median(theirs));
    std::printf("  longest slice   %8.1f ms (%zu KiB budget)\n", last.Longest * 1000, budget >> 10);
    std::printf("  held by search  %8.1f MiB (text model + matches)\n",
                static_cast<double>(last.Held) / kMiB);
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1024;
    const std::size_t lines = (mib << 20) / 64;
    const std::size_t every = lines / 1000;
    ScratchFolder folder;
    const std::string file = folder.Path() + "/output.txt";
    auto capture = std::make_shared<OutputCapture>();
    std::string line(63, '.'), marked(63, '.');
    line += '\n';
    marked.replace(20, 6, "needle");
    marked += '\n';
    const auto lineAt = [&](std::size_t n) { return n % every == every - 1 ? marked : line; };
    if (!WriteToCaptureAndFile(lines, lineAt, *capture, file))
        return 1;

    OutputText model;
    model.SetCapture(capture);
    const std::string counted = folder.Path() + "/count.txt";
    const std::size_t budget = std::size_t(4) << 20;
    std::printf("search %zu MiB (%s), slices of %zu MiB, load average %s\n", mib,
                capture->Spilled() ? "spilled" : "in memory", budget >> 20, LoadAverage().c_str());
    Compare("literal", model, "needle", false, {"grep", "-c", "needle", file}, counted, budget);
    Compare("regex", model, "ne+dl[a-z]", true, {"grep", "-c", "-E", "ne+dl[a-z]", file}, counted,
            budget);
    // Starting with a class, the engine skips to a possible start on its own, byte by byte.
    Compare("regex", model, "[mn]e+dl[a-z]", true, {"grep", "-c", "-E", "[mn]e+dl[a-z]", file},
            counted, budget);

    std::printf("longest slice by budget:\n");
    for (const std::size_t kib : {256, 1024, 4096, 16384}) {
        const std::size_t slice = std::size_t(kib) << 10;
        const SearchRun literal = Search(model, "needle", false, slice);
        const SearchRun regex = Search(model, "ne+dl[a-z]", true, slice);
        const SearchRun fromClass = Search(model, "[mn]e+dl[a-z]", true, slice);
        std::printf(
            "  %6zu KiB   literal %6.1f ms   regex %6.1f ms   regex from a class %6.1f ms\n",
            static_cast<std::size_t>(kib), literal.Longest * 1000, regex.Longest * 1000,
            fromClass.Longest * 1000);
    }
    return 0;
}
