// The settings files' benchmarks: Load of 1, 8 and 64 MiB files in the shapes that made
// reading slow (lines without "=", "[" lines without "]", many keys, CR-only line ends),
// Save into a 60 MB file, by rename and in place, and (only with --only=kill) Saves killed
// at random moments. Prints figures; asserts none.
// Usage: velbrask_settings_bench [--quick] [--only=load,save,kill] [--sizes=MIB,...] [--runs=N]
#include "BenchSupport.h"
#include "FileReplace.h"
#include "JobSettings.h"
#include "KillRounds.posix.h"
#include "Machine.h"
#include "SettingsFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Options {
    bool Quick = false;
    std::vector<std::string> Only;
    std::vector<double> Sizes; // Load's file sizes in MiB; empty: 1, 8, 64 (quick: 1, 8)
    int Runs = 5;
    // Returns true when no --only was given or when the section is named in it. The kill section
    // does not use this check: main looks for "kill" in Only directly, so an empty Only runs load
    // and save but not kill.
    bool Wants(const std::string& section) const {
        return Only.empty() || std::find(Only.begin(), Only.end(), section) != Only.end();
    }
};

// The six [Setting] keys; together with the six in kFlagKeys they are the twelve keys the load
// table refers to. The shapes use kJobKeys + 10 to drop its 10-character "[Setting]\n" header when
// they have already written one.
const char* const kJobKeys = "[Setting]\nExeFile=sort\nPara=-f\nParaFile=\nInputFile=names.txt\n"
                             "OutputFile=\nFolder=/tmp\n";
// Always placed after the filler, so reading the [Flag] keys means getting past all of it.
const char* const kFlagKeys = "[Flag]\nOutMode=1\nInMode=0\nExeFile=1\nParaFile=0\n"
                              "InputFile=0\nOutputFile=0\n";

// `size` bytes of lines of `line` (its line end included), whole lines only.
std::string Filler(std::size_t size, const std::string& line) {
    // Holds whole lines only, so the result is at most `size` and short of it by less than one
    // line. For example, size 100 with a 64-byte line gives 64 bytes, and a size below one line
    // gives an empty string.
    std::string text;
    // Reserving one extra line covers the largest length the loop can reach, so the appends never
    // reallocate.
    text.reserve(size + line.size());
    while (text.size() + line.size() <= size)
        text += line;
    return text;
}

// A file shape: the job's keys, and `size` bytes of filler placed where every key's
// search has to pass it.
struct Shape {
    const char* Name;
    // Builds the whole file text for a given filler size; Name is the row label in the load table.
    std::function<std::string(std::size_t)> Make;
};

const std::vector<Shape> kShapes = {
    {"lines without \"=\"",
     [](std::size_t size) {
         // Each filler line is 64 bytes (63 'x' and a newline) and contains no "=".
         return std::string(kJobKeys) + Filler(size, std::string(63, 'x') + "\n") + kFlagKeys;
     }},
    {"\"[\" lines without \"]\"",
     [](std::size_t size) {
         // Each filler line is 64 bytes: "[", 62 's' and a newline, with no closing "]".
         return std::string(kJobKeys) + Filler(size, "[" + std::string(62, 's') + "\n") + kFlagKeys;
     }},
    {"key lines before the keys",
     [](std::size_t size) {
         // Each filler line "Other=" + 57 'v' + newline is 64 bytes. These are other keys inside
         // [Setting] placed before the real ones, so every key search passes them first.
         return "[Setting]\n" + Filler(size, "Other=" + std::string(57, 'v') + "\n") +
                (kJobKeys + 10) + kFlagKeys;
     }},
    {"CR-only key lines",
     [](std::size_t size) {
         std::string text = "[Setting]\n" + Filler(size, "Other=" + std::string(57, 'v') + "\n") +
                            (kJobKeys + 10) + kFlagKeys;
         // Every '\n' becomes '\r', including those in the header and the real keys, so the file
         // has CR-only line ends throughout.
         std::replace(text.begin(), text.end(), '\n', '\r');
         return text;
     }},
};

void WriteFile(const std::string& path, const std::string& text) {
    // Binary mode writes the '\r' and '\n' bytes untranslated, and trunc replaces whatever the
    // previous shape left at the same path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

double TimeLoad(const std::string& path, JobSettings& job) {
    // The controls are built before the clock starts, so only LoadSettings is timed.
    JobSettingsControls controls(job);
    const double start = Now();
    LoadSettings(path, controls);
    return Now() - start;
}

void LoadSection(const Options& options, const std::string& folder) {
    std::printf("\n## Load: LoadSettings of the twelve keys (median of %d)\n\n", options.Runs);
    std::printf("| shape | size | ms | MiB/s | ms per MiB | of the ms: reading the file |\n"
                "|---|---:|---:|---:|---:|---:|\n");
    // --sizes overrides the defaults completely, whether or not --quick is given.
    std::vector<double> sizes = options.Sizes;
    if (sizes.empty())
        sizes = options.Quick ? std::vector<double>{1, 8} : std::vector<double>{1, 8, 64};
    const std::string path = folder + "/job.ini";
    for (const Shape& shape : kShapes) {
        for (double mib : sizes) {
            // mib * kMiB is truncated to whole bytes; --sizes=0.5 gives half a MiB of filler
            // before the keys are added.
            WriteFile(path, shape.Make(static_cast<std::size_t>(mib * kMiB)));
            std::vector<double> seconds;
            // One job object serves every run of this shape and size, and the check below reads it
            // after the last run.
            JobSettings job;
            for (int i = 0; i < options.Runs; ++i)
                seconds.push_back(TimeLoad(path, job));
            // The reading column times ReadRegularFile alone on the same file, to show how much of
            // a load is spent just reading the bytes.
            std::vector<double> readSeconds;
            for (int i = 0; i < options.Runs; ++i) {
                const double start = Now();
                (void)ReadRegularFile(path);
                readSeconds.push_back(Now() - start);
            }
            // Checks keys from both sections. If the filler kept any of them from loading, the row
            // is marked rather than dropped.
            const bool whole = job.ExeFile == "sort" && job.InputFile == "names.txt" &&
                               job.OutMode() == 1 && job.FullPathExeFile;
            const double median = Median(seconds);
            // All columns come from the median: for 8 MiB in 0.02 s, this prints 20.00 ms, 400
            // MiB/s and 2.50 ms per MiB.
            std::printf("| %s | %g MiB | %s | %s | %s | %s |%s\n", shape.Name, mib,
                        Fixed(median * 1000, 2).c_str(), Fixed(mib / median, 0).c_str(),
                        Fixed(median * 1000 / mib, 2).c_str(),
                        Fixed(Median(readSeconds) * 1000, 2).c_str(),
                        whole ? "" : " (job not loaded whole!)");
            // Flushed so that each row appears as soon as it is measured, even when stdout is a
            // pipe.
            std::fflush(stdout);
        }
    }
}

// Saves the job with a changed parameter text, so every Save writes.
double TimeSave(const std::string& path, int round) {
    JobSettings job;
    job.ExeFile = "sort";
    // The round number in Para makes every Save's text differ from what the file already holds.
    job.Para = "-f --round=" + std::to_string(round);
    job.Folder = "/tmp";
    JobSettingsControls controls(job);
    const double start = Now();
    SaveSettings(path, controls);
    return Now() - start;
}

void SaveSection(const Options& options, const std::string& folder) {
    // Below the 64 MiB that a settings file may hold.
    const std::size_t size = options.Quick ? 10'000'000 : 60'000'000;
    // Quick mode always uses 3 rounds, regardless of --runs.
    const int rounds = options.Quick ? 3 : options.Runs;
    std::printf("\n## Save: SaveSettings into a %s MB file holding other sections "
                "(median of %d, each with a changed value; flushed to disk)\n\n",
                Fixed(static_cast<double>(size) / 1e6, 0).c_str(), rounds);
    std::printf("| route | s | MB/s |\n|---|---:|---:|\n");
    const std::string path = folder + "/big.ini";
    // The [Other] section of filler sits between the two job sections, so a Save has to carry
    // about `size` bytes of another section through unchanged.
    const std::string text = std::string(kJobKeys) + "[Other]\n" +
                             Filler(size, "Other=" + std::string(57, 'v') + "\n") + kFlagKeys;
    // The single-name file is saved first. For the second pass, a second hard link is added, which
    // is the route the table labels "in place".
    for (bool inPlace : {false, true}) {
        // The file is rewritten before each pass, so both routes start from the same content.
        WriteFile(path, text);
        const std::string otherName = folder + "/big-link.ini";
        if (inPlace)
            (void)::link(path.c_str(), otherName.c_str());
        std::vector<double> seconds;
        for (int round = 0; round < rounds; ++round)
            seconds.push_back(TimeSave(path, round));
        const double median = Median(seconds);
        // MB/s uses the file text's size in 1e6-byte megabytes, not MiB.
        std::printf("| %s | %s | %s |\n",
                    inPlace ? "in place (file with two hard links)" : "new file renamed over it",
                    Fixed(median, 3).c_str(),
                    Fixed(static_cast<double>(text.size()) / 1e6 / median, 0).c_str());
        std::fflush(stdout);
        ::unlink(otherName.c_str());
    }
}

// Saves killed at random moments (tests/helpers/KillRounds.posix.h): a hard-linked file is
// rewritten in place behind a companion, against the same file with one name, which is
// replaced by a rename.
void KillSection(const Options& options, const std::string& folder) {
    std::printf("\n## Save killed with SIGKILL at random moments, then Load\n\n");
    std::printf("| file | route | rounds | torn | files left | completed by Load | s |\n"
                "|---|---|---:|---:|---:|---:|---:|\n");
    struct Case {
        const char* Name;
        std::size_t Bytes;
        int Rounds;
    };
    // Quick mode divides the round counts by 5: 200 becomes 40 and 100 becomes 20.
    const int scale = options.Quick ? 5 : 1;
    for (const Case& c : {Case{"4 KB", 4096, 200}, Case{"8.8 MB", 8800000, 100}}) {
        for (const bool hardLinked : {true, false}) {
            // Each file size and route gets its own folder, for example kill-4096-linked, so no
            // case sees another's leftovers.
            const std::string caseFolder =
                folder + "/kill-" + std::to_string(c.Bytes) + (hardLinked ? "-linked" : "-single");
            ::mkdir(caseFolder.c_str(), 0700);
            const double start = Now();
            const KillRoundsResult result =
                RunKillRounds(HELPER_SAVE_LOOP, caseFolder, c.Bytes, hardLinked, c.Rounds / scale,
                              7 + static_cast<unsigned>(c.Bytes));
            // The mark shows when the saving helper failed by itself in any round, not through the
            // kill.
            std::printf("| %s | %s | %d | %d | %d | %d | %s |%s\n", c.Name,
                        hardLinked ? "in place, two hard links" : "renamed over, one name",
                        result.Rounds, result.Torn, result.Leftovers, result.Completed,
                        Fixed(Now() - start, 1).c_str(),
                        result.HelperFailed > 0 ? " (the saver failed by itself!)" : "");
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick") {
            options.Quick = true;
        } else if (argument.rfind("--only=", 0) == 0) {
            // A trailing comma lets the loop find the last item. Empty items are skipped, so
            // "--only=load,,save" gives load and save.
            std::string list = argument.substr(7) + ",";
            for (std::size_t comma; (comma = list.find(',')) != std::string::npos;
                 list.erase(0, comma + 1))
                if (comma > 0)
                    options.Only.push_back(list.substr(0, comma));
        } else if (argument.rfind("--sizes=", 0) == 0) {
            // The same splitting as --only, but each item goes through std::stod, so "0.5" means
            // half a MiB.
            std::string list = argument.substr(8) + ",";
            for (std::size_t comma; (comma = list.find(',')) != std::string::npos;
                 list.erase(0, comma + 1))
                if (comma > 0)
                    options.Sizes.push_back(std::stod(list.substr(0, comma)));
        } else if (argument.rfind("--runs=", 0) == 0) {
            // The run count is clamped to at least 1, so --runs=0 still times one run and Median
            // always has a value.
            options.Runs = std::max(1, std::stoi(argument.substr(7)));
        } else {
            std::cerr << "usage: velbrask_settings_bench [--quick] [--only=load,save,kill] "
                         "[--sizes=MIB,...] [--runs=N]\n";
            // An unknown argument prints the usage line and ends with status 2 before anything
            // runs.
            return 2;
        }
    }
    PrintMachine("Velbrask settings-file benchmarks");
    // All sections write their files inside this one scratch folder.
    ScratchFolder folder;
    if (options.Wants("load"))
        LoadSection(options, folder.Path());
    if (options.Wants("save"))
        SaveSection(options, folder.Path());
    // Minutes long: only when asked for.
    if (std::find(options.Only.begin(), options.Only.end(), "kill") != options.Only.end())
        KillSection(options, folder.Path());
    // Printed after every section has run, to show how busy the machine was during the
    // measurements.
    std::printf("\nload average after: %s\n", LoadAverage().c_str());
    return 0;
}
