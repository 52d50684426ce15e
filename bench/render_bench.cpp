// An output box's whole rendering path over large outputs, as the window drives it: the
// job's raw bytes in a capture (in memory up to its limit, then in its file), decoded a
// slice at a time (DecodedOutput: shown text into a capture of its own, style runs into
// their compact store), the box's text taking in each slice and indexing it (OutputText),
// and then read back for drawing: a screen's bytes and its style runs at places all over
// the text. Coloured output against the same lines without their escape sequences (the
// contender, run side by side: the ratio is what colour costs), progress lines whose
// longest slice is what the window's event loop waits at most, and every byte value in
// turn. Prints figures; asserts
// nothing. Usage: velbrask_render_bench [MiB] (default 100).
#include "BenchSupport.h"
#include "DecodedOutput.h"
#include "OutputCapture.h"
#include "OutputText.h"
#include "TerminalOutput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using terminal_output::BytePattern;
using terminal_output::ColouredLine;
using terminal_output::ProgressUpdate;
using terminal_output::WithoutEscapes;

// The raw capture of an output of `size` bytes made of `make`'s pieces, finished.
template <typename Make> std::shared_ptr<OutputCapture> RawOutput(std::size_t size, Make make) {
    auto raw =
        std::make_shared<OutputCapture>(OutputCapture::kDefaultMemoryLimit, DefaultSpillLimits(),
                                        OutputCapture::LineBreaks::AsReceived);
    std::string chunk;
    std::size_t n = 0;
    while (raw->Size() < size) {
        chunk.clear();
        while (chunk.size() < (1u << 20))
            chunk += make(n++);
        raw->Append(chunk.data(), std::min(chunk.size(), size - raw->Size()));
    }
    raw->Finish();
    return raw;
}

struct Figures {
    double Render = 0;       // decode, take in and index
    double Read = 0;         // screens read back with their styles
    double LongestSlice = 0; // one slice of decode, take in and index
    std::size_t Shown = 0;
    std::size_t Runs = 0;
    std::size_t FirstBytes = 0;
};

constexpr std::size_t kSlice = 256u << 10; // raw bytes per slice, as the window's budget
constexpr std::size_t kScreen = 4u << 10;  // bytes a screen shows
constexpr std::size_t kScreens = 20000;

Figures Render(const std::shared_ptr<OutputCapture>& raw) {
    Figures figures;
    auto decoded = std::make_shared<DecodedOutput>(raw, TerminalOptions());
    OutputText box;
    box.SetDecoded(decoded);
    const double start = Now();
    while (!decoded->Finished()) {
        const double sliceStart = Now();
        decoded->CatchUp(kSlice);
        box.Grow();
        box.IndexOn(kSlice * 2);
        figures.LongestSlice = std::max(figures.LongestSlice, Now() - sliceStart);
    }
    box.IndexAll();
    figures.Render = Now() - start;
    figures.Shown = box.Size();

    const double readStart = Now();
    std::vector<StyleRun> runs;
    std::size_t sum = 0;
    for (std::size_t k = 0; k < kScreens; ++k) {
        const std::size_t from = box.Size() / kScreens * k;
        const std::size_t to = std::min(box.Size(), from + kScreen);
        sum += static_cast<unsigned char>(box.Fetch(from, to)[0]);
        box.StylesIn(from, to, runs);
        figures.Runs += runs.size();
    }
    figures.Read = Now() - readStart;
    figures.FirstBytes = sum; // the bytes are read, not optimised away
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const std::size_t size = mib << 20;
    struct Kind {
        const char* Name;
        std::shared_ptr<OutputCapture> Raw;
        std::vector<Figures> Runs;
    };
    std::vector<Kind> kinds;
    kinds.push_back({"coloured", RawOutput(size, ColouredLine), {}});
    kinds.push_back({"plain",
                     RawOutput(size, [](std::size_t n) { return WithoutEscapes(ColouredLine(n)); }),
                     {}});
    kinds.push_back({"progress", RawOutput(size, ProgressUpdate), {}});
    // The byte pattern the window's benchmark streams (0, 1, ..., 255 over and over):
    // mostly text, with every control byte and a cut escape in each 256 bytes.
    kinds.push_back({"pattern", RawOutput(size, BytePattern), {}});
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) // the kinds alternate within each round
        for (Kind& kind : kinds)
            kind.Runs.push_back(Render(kind.Raw));

    std::printf("box rendering, %zu MiB raw each, slices of %zu KiB, %zu screens of %zu KiB read "
                "back, medians of %d runs\n",
                mib, kSlice >> 10, kScreens, kScreen >> 10, kRounds);
    std::printf("  %-9s %10s %10s %10s %14s %14s\n", "output", "MiB/s", "shown MiB", "render ms",
                "read back ms", "longest slice");
    std::vector<double> render, whole;
    for (const Kind& kind : kinds) {
        std::vector<double> seconds, reads, longest;
        for (const Figures& run : kind.Runs) {
            seconds.push_back(run.Render);
            reads.push_back(run.Read);
            longest.push_back(run.LongestSlice);
        }
        render.push_back(Median(seconds));
        whole.push_back(Median(seconds) + Median(reads));
        std::printf("  %-9s %10.0f %10.1f %10.1f %14.1f %11.1f ms\n", kind.Name,
                    static_cast<double>(size) / kMiB / Median(seconds),
                    static_cast<double>(kind.Runs[0].Shown) / kMiB, Median(seconds) * 1000,
                    Median(reads) * 1000, *std::max_element(longest.begin(), longest.end()) * 1000);
    }
    std::printf("  coloured / plain: %.2fx to render, %.2fx with the screens read back "
                "(%zu style runs read)\n",
                render[0] / render[1], whole[0] / whole[1], kinds[0].Runs[0].Runs);
    return 0;
}
