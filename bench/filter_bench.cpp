// The line filter over a large output box: lines with the word `needle` on 1,000 of them,
// in a capture that spills to its file, filtered by the find bar's logic tick by tick as a
// front end drives it, against `grep -n needle` over the same bytes in a file. Checks that
// the filtered text is grep's output byte for byte, and prints the time to the whole
// filter, the longest tick and the memory held. Usage: velbrask_filter_bench [lines]
// (default 10,000,000).
#include "BenchSupport.h"
#include "OutputCapture.h"
#include "OutputFind.h"
#include "OutputText.h"
#include "SameBytes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// A front end of one output box that shows `text`, and the filter's lines when asked.
class BenchControls : public FindControls {
  public:
    explicit BenchControls(const OutputText& text) : text_(text) {}
    std::string ControlText(const std::string& name) override {
        return name == "Edit7" ? "needle" : "";
    }
    bool ControlChecked(const std::string& name) override { return name == "CheckBox8"; }
    const OutputText* BoxOutputText(const std::string&) override { return &text_; }
    void ShowFilter(const std::string&, std::shared_ptr<OutputCapture> lines) override {
        Lines = std::move(lines);
    }

    std::shared_ptr<OutputCapture> Lines;

  private:
    const OutputText& text_;
};

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
    const std::size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000000;
    const std::size_t every = std::max<std::size_t>(lines / 1000, 1);
    ScratchFolder folder;
    const std::string file = folder.Path() + "/output.txt";
    auto capture = std::make_shared<OutputCapture>();
    const auto lineAt = [every](std::size_t index) {
        const std::size_t n = index + 1;
        return "line " + std::to_string(n) + (n % every == 0 ? " needle here\n" : " of text\n");
    };
    if (!WriteToCaptureAndFile(lines, lineAt, *capture, file))
        return 1;

    const std::string grepped = folder.Path() + "/grep.txt";
    double grepSeconds = 0;
    for (int round = 0; round < 2; ++round) { // the first warms the page cache
        const int out = ::open(grepped.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const double start = Now();
        WaitFor(Spawn({"grep", "-n", "needle", file}, -1, out));
        grepSeconds = Now() - start;
        ::close(out);
    }

    OutputText model;
    model.SetCapture(capture);
    BenchControls controls(model);
    OutputFind find(controls, TextEncoding::Utf8);
    const double residentBefore = ResidentMiB();
    const double start = Now();
    find.Open("Memo2");
    double longest = 0;
    int ticks = 0;
    for (bool pending = true; pending; ++ticks) {
        const double tickStart = Now();
        pending = find.Tick();
        longest = std::max(longest, Now() - tickStart);
    }
    const double total = Now() - start;
    const double resident = ResidentMiB() - residentBefore;

    const std::string expected = ReadFile(grepped);
    const std::string filtered = controls.Lines ? controls.Lines->Text() : std::string();
    const std::size_t shown =
        static_cast<std::size_t>(std::count(filtered.begin(), filtered.end(), '\n'));
    std::printf("filter %zu lines, %.0f MiB (%s): %zu lines shown, %s grep -n's\n", lines,
                static_cast<double>(capture->Size()) / kMiB,
                capture->Spilled() ? "spilled" : "in memory", shown,
                filtered == expected ? "the same as" : "NOT the same as");
    std::printf("  whole filter    %8.1f ms   grep -n %8.1f ms   ratio %.2f\n", total * 1000,
                grepSeconds * 1000, total / grepSeconds);
    std::printf("  longest tick    %8.1f ms (%d ticks of %zu MiB)\n", longest * 1000, ticks,
                OutputFind::kTickBytes >> 20);
    std::printf("  resident        +%.1f MiB\n", resident);
    return filtered == expected ? 0 : 1;
}
