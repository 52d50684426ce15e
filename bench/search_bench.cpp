// Find over a large output box: a spilled capture of lines with a word on 1,000 of them,
// searched in slices as the window does, against `grep -c` over the same bytes in a file.
// Prints the time to the first match, to the full count, the longest slice and the
// memory the search held. Usage: velbrask_search_bench [MiB] (default 1024).
#include "BenchSupport.h"
#include "OutputCapture.h"
#include "OutputText.h"
#include "TextSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1024;
    const std::size_t lines = (mib << 20) / 64;
    const std::size_t every = lines / 1000;
    ScratchFolder folder;
    const std::string file = folder.Path() + "/output.txt";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    auto capture = std::make_shared<OutputCapture>();
    std::string line(63, '.'), marked(63, '.');
    line += '\n';
    marked.replace(20, 6, "needle");
    marked += '\n';
    std::string chunk;
    for (std::size_t n = 0; n < lines; ++n) {
        chunk += n % every == every - 1 ? marked : line;
        if (chunk.size() >= (1u << 20) || n + 1 == lines) {
            capture->Append(chunk.data(), chunk.size());
            if (::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size()))
                return 1;
            chunk.clear();
        }
    }
    capture->Finish();
    ::close(fd);

    // grep's count goes to a file: with its output on /dev/null grep stops at the first
    // match.
    const std::string counted = folder.Path() + "/count.txt";
    double grepSeconds = 0;
    for (int round = 0; round < 2; ++round) { // the first warms the page cache
        const int out = ::open(counted.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const double start = Now();
        WaitFor(Spawn({"grep", "-c", "needle", file}, -1, out));
        grepSeconds = Now() - start;
        ::close(out);
    }

    OutputText model;
    model.SetCapture(capture);
    TextSearch search(model);
    const double residentBefore = ResidentMiB();
    const double start = Now();
    search.SetPattern("needle", SearchOptions{true, false, TextEncoding::Utf8});
    double first = -1, longest = 0;
    std::size_t held = 0;
    while (!search.Done()) {
        const double sliceStart = Now();
        search.Continue(std::size_t(4) << 20);
        const double sliceEnd = Now();
        longest = std::max(longest, sliceEnd - sliceStart);
        if (first < 0 && search.Count() > 0)
            first = sliceEnd - start;
        held = std::max(held, model.HeldBytes() + search.HeldBytes());
    }
    const double total = Now() - start;
    std::printf("search %zu MiB (%s): %zu matches on %zu lines\n", mib,
                capture->Spilled() ? "spilled" : "in memory", search.Count(), search.LineCount());
    std::printf("  first match     %8.1f ms\n", first * 1000);
    std::printf("  full count      %8.1f ms   grep -c %8.1f ms   ratio %.2f\n", total * 1000,
                grepSeconds * 1000, total / grepSeconds);
    std::printf("  longest slice   %8.1f ms (4 MiB budget)\n", longest * 1000);
    std::printf("  held by search  %8.1f MiB (text model + matches), resident +%.1f MiB\n",
                static_cast<double>(held) / kMiB, ResidentMiB() - residentBefore);
    return 0;
}
