// The runner's throughput with a reader thread per output pipe, against the runner
// before it had them (the single loop reading both pipes on the caller's thread): the
// same program built from each side's sources by bench/reader_threads_bench.sh, run
// side by side. Only the public interface is used, so that both sides compile it.
//
//   reader_threads_bench --contender OLD_BINARY [--size MiB] [--rounds N]
//   reader_threads_bench --measure BYTES      (one timed run, printed as "SECONDS VMHWM_KIB")
#include "ConsoleRedirect.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

// 1 GiB (or `bytes`) on standard output through a sink that only counts, as velbrask-run
// passes it on; a few calls of the message hook per second, as in the window.
int Measure(const std::string& writer, unsigned long long bytes) {
    unsigned long long received = 0;
    RunHooks hooks;
    hooks.OnOutput = [&](const char*, std::size_t size) { received += size; };
    hooks.OnError = [&](const char*, std::size_t size) { received += size; };
    hooks.ProcessMessages = [] {};
    std::string output, error;
    RunRedirected(writer, "", output, error); // start-up paid before the timed run
    const auto start = std::chrono::steady_clock::now();
    RunRedirected(writer + " out=" + std::to_string(bytes), "", output, error, hooks);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (received != bytes) {
        std::fprintf(stderr, "received %llu of %llu bytes\n", received, bytes);
        return 1;
    }
    std::printf("%.6f %ld\n", seconds, PeakKiB());
    return 0;
}

struct Figure {
    double seconds = 0;
    long peakKiB = 0;
};

bool RunMeasure(const std::string& program, unsigned long long bytes, Figure& figure) {
    const std::string command = "'" + program + "' --measure " + std::to_string(bytes);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    return pipe && std::fscanf(pipe.get(), "%lf %ld", &figure.seconds, &figure.peakKiB) == 2;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const std::string writer = HELPER_WRITE_STREAMS;
    std::string contender;
    unsigned long long mib = 1024;
    int rounds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--measure")
            return Measure(writer, std::stoull(argv[i + 1]));
        if (option == "--contender")
            contender = argv[i + 1];
        else if (option == "--size")
            mib = std::stoull(argv[i + 1]);
        else if (option == "--rounds")
            rounds = std::stoi(argv[i + 1]);
    }
    if (contender.empty()) {
        std::fprintf(stderr, "usage: %s --contender OLD_BINARY [--size MiB] [--rounds N]\n",
                     argv[0]);
        return 2;
    }
    const unsigned long long bytes = mib << 20;
    std::vector<double> speed[2], peak[2];
    const std::string programs[2] = {argv[0], contender};
    for (int round = 0; round < rounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            // The two sides take turns, and which goes first alternates.
            const int which = (round % 2 == 0) ? side : 1 - side;
            Figure figure;
            if (!RunMeasure(programs[which], bytes, figure)) {
                std::fprintf(stderr, "%s failed\n", programs[which].c_str());
                return 1;
            }
            speed[which].push_back(static_cast<double>(mib) / figure.seconds);
            peak[which].push_back(static_cast<double>(figure.peakKiB) / 1024.0);
        }
    }
    std::printf("== %llu MiB on standard output through a counting sink, median of %d runs\n", mib,
                rounds);
    std::printf("  reader threads:    %8.0f MiB/s  peak %6.1f MiB\n", Median(speed[0]),
                Median(peak[0]));
    std::printf("  single loop (old): %8.0f MiB/s  peak %6.1f MiB\n", Median(speed[1]),
                Median(peak[1]));
    std::printf("  threads / old speed: %.2f\n", Median(speed[0]) / Median(speed[1]));
    return 0;
}
