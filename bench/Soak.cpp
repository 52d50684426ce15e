/*
 * Repeats a job many times in one process and prints the process's descriptor, child and
 * resident-memory counts at intervals, so that leaks in the runner show as growing columns.
 * RunnerSoakMain gives Soak a job that runs one command line through RunRedirected and checks the
 * captured sizes.
 */
#include "Soak.h"

#include "BenchSupport.h"
#include "ConsoleRedirect.h"
#include "Contenders.h"

#include <cstdio>

namespace {

void PrintCounts(int jobs) {
    // The field widths line up with the header printed by Soak.
    std::printf("  %6d  %11d  %8d  %10s\n", jobs, OpenDescriptorCount(), ChildProcessCount(),
                Fixed(ResidentMiB()).c_str());
    std::fflush(stdout);
}

} // namespace

int Soak(const std::string& title, int count, int every, const std::function<bool()>& job) {
    std::printf("%s\n    jobs  descriptors  children  RSS (MiB)\n", title.c_str());
    PrintCounts(0);
    int failed = 0;
    for (int done = 1; done <= count; ++done) {
        if (!job())
            ++failed;
        // A row is printed after every `every` runs and after the last run; with count 10 and
        // every 4, rows appear for 0, 4, 8 and 10. `every` must not be zero.
        if (done % every == 0 || done == count)
            PrintCounts(done);
    }
    if (failed)
        std::printf("  %d of %d runs went wrong\n", failed, count);
    return failed;
}

int RunnerSoakMain(int count, int every, const std::string& program) {
    const std::string line = CommandLineOf({program, "out=4096", "err=512", "read"});
    const std::string input = "a short input\r\n";
    const int failed =
        Soak("Soak: RunRedirected, " + std::to_string(count) + " jobs", count, every, [&] {
            std::string output, error;
            RunRedirected(line, input, output, error);
            // A run counts as good only with exactly 4096 output bytes and 515 error bytes.
            return output.size() == 4096 && error.size() == 512 + 3;
        });
    return failed ? 1 : 0;
}
