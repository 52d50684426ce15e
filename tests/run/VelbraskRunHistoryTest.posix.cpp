// velbrask-run's side of the history of runs, end to end in a temporary state folder:
// --record, --history and its JSON (read back by Python's parser), --rerun, the limits, a
// run cut by kill -9, two recorders at once, damaged entries and the folders' modes.
#include "VelbraskRunSupport.posix.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

// One run's fields as Python read them from --history --json.
struct JsonRun {
    unsigned long number = 0;
    // Kept as the text json.dumps printed, so a missing exit or signal reads "null" and each flag
    // reads "true" or "false"; the tests compare these strings directly.
    std::string exitCode, signal, stopped, startFailed, interrupted;
    // Decoded from the hex Python printed, so tabs, quotes and bytes above 0x7F in the command
    // line survive the space-separated line.
    std::string commandLine;
    // Printed as it stands: the Python reader checks the type of most fields, but not this one.
    unsigned long outputBytes = 0;
};

// Checks with Python's own parser that `json` is one array of objects holding every
// field with its type, and gives each run's fields back, one run a line.
const char* const kJsonReader = R"(
import json, sys
runs = json.load(open(sys.argv[1], encoding='utf-8'))
assert isinstance(runs, list)
for r in runs:
    assert isinstance(r['number'], int) and isinstance(r['seconds'], (int, float))
    assert isinstance(r['start'], str) and r['start'][10] == 'T' and r['start'][-6] in '+-'
    assert r['exitCode'] is None or isinstance(r['exitCode'], int)
    assert r['signal'] is None or isinstance(r['signal'], int)
    for k in ('stopped', 'startFailed', 'interrupted'):
        assert isinstance(r[k], bool)
    for k in ('commandLine', 'folder', 'settingsFile'):
        assert isinstance(r[k], str)
    print(r['number'], json.dumps(r['exitCode']), json.dumps(r['signal']), json.dumps(r['stopped']),
          json.dumps(r['startFailed']), json.dumps(r['interrupted']), r['outputBytes'],
          r['commandLine'].encode('utf-8').hex())
)";

// Waits (up to 10 s) until the file exists and holds `text`.
bool WaitForFileText(const std::string& path, const std::string& text) {
    // 10000 tries with a 1 ms sleep each, so at least about 10 s; stat comes first so a file not
    // yet made is never read.
    for (int waited = 0; waited < 10000; ++waited) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && ReadBytes(path).find(text) != std::string::npos)
            return true;
        ::usleep(1000);
    }
    // Callers wrap this in ASSERT_TRUE, so a run that never writes the text stops the test instead
    // of hanging it.
    return false;
}

// Each test gets a fresh state folder through XDG_STATE_HOME, so runs are numbered from 1 and no
// history leaks between tests.
class VelbraskRunHistory : public VelbraskRunFiles {
  protected:
    // Members are built in declaration order, so this exists before the constructor body calls
    // setenv.
    EnvironmentKeeper keepState{"XDG_STATE_HOME"};
    TempFolder state;
    // Relies on `state` being declared above it, since member initialisers run in declaration
    // order.
    const std::string history = state.Path() + "/velbrask/history";

    // The third argument 1 overwrites any existing value, so every velbrask-run started by the
    // test keeps its history in this temporary folder.
    VelbraskRunHistory() { ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1); }

    // Runs velbrask-run to its end with `input` as its standard input: its exit status,
    // with its standard output and error in outPath and errPath.
    int Run(const std::vector<std::string>& arguments, int input = -2) {
        // Emptied first, so outPath and errPath hold only this run's output.
        EmptyTheFiles();
        // -2 is the default meaning "no input given" and selects devNull; any other value is
        // passed on as the descriptor for standard input.
        return ExitStatusSoon(
            StartVelbraskRun(arguments, folder.Path(), input == -2 ? devNull : input, out, err));
    }

    // Lists the history as JSON, has the Python reader check and flatten it, and parses one
    // JsonRun per line in the JSON's order, which is newest first.
    std::vector<JsonRun> JsonRuns() {
        EXPECT_EQ(Run({"--history", "--json"}), 0) << ReadBytes(errPath);
        const std::string jsonPath = folder / "history.json";
        WriteBytes(jsonPath, ReadBytes(outPath));
        WriteBytes(folder / "reader.py", kJsonReader);
        const std::string command = "python3 " + (folder / "reader.py") + " " + jsonPath;
        FILE* reader = ::popen(command.c_str(), "r");
        std::string lines;
        char buffer[4096];
        // fread returns 0 at the end of the pipe, which ends the loop.
        while (std::size_t got = std::fread(buffer, 1, sizeof buffer, reader))
            lines.append(buffer, got);
        // A non-zero status from pclose means json.load or one of the asserts failed in Python.
        EXPECT_EQ(::pclose(reader), 0) << "Python did not read the JSON:\n" << ReadBytes(jsonPath);
        std::vector<JsonRun> runs;
        std::istringstream in(lines);
        JsonRun run;
        std::string hex;
        // Fields come in the order the Python print gives them; parsing stops at the first line
        // that does not fit.
        while (in >> run.number >> run.exitCode >> run.signal >> run.stopped >> run.startFailed >>
               run.interrupted >> run.outputBytes) {
            hex.clear();
            // Drops the single space before the hex; otherwise the hex would start with a space
            // and every byte pair would be off by one.
            if (in.peek() == ' ')
                in.get();
            std::getline(in, hex);
            run.commandLine.clear();
            // Takes two hex digits at a time, e.g. "4142" gives "AB"; a lone trailing digit is
            // ignored.
            for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
                run.commandLine += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
            runs.push_back(run);
        }
        return runs;
    }

    // "%06lu" pads the number, e.g. 7 gives history + "/000007"; 16 bytes hold the slash, the
    // digits and the NUL.
    std::string RunFolder(unsigned long number) {
        char name[16];
        std::snprintf(name, sizeof name, "/%06lu", number);
        return history + name;
    }
};

TEST_F(VelbraskRunHistory, RunsAreRecordedOnlyWhenAskedAndRerunAsTheyRan) {
    // Not recorded by default.
    ASSERT_EQ(Run({Job(HELPER_EXIT_WITH, "5")}), 5);
    EXPECT_TRUE(JsonRuns().empty());

    // Run i exits with i and also passes "run<i>", so every recorded command line differs.
    for (int i = 1; i <= 30; ++i)
        ASSERT_EQ(Run({"--record",
                       Job(HELPER_EXIT_WITH, std::to_string(i) + " run" + std::to_string(i))}),
                  i);
    std::vector<JsonRun> runs = JsonRuns();
    ASSERT_EQ(runs.size(), 30u);
    for (int i = 1; i <= 30; ++i) {
        const JsonRun& run = runs[std::size_t(30 - i)]; // newest first
        SCOPED_TRACE("run " + std::to_string(i));
        EXPECT_EQ(run.number, unsigned(i));
        EXPECT_EQ(run.exitCode, std::to_string(i));
        EXPECT_EQ(run.signal, "null");
        EXPECT_EQ(run.stopped + run.startFailed + run.interrupted, "falsefalsefalse");
    }

    // Run 7 again, recorded: the same command line, the same exit, from another folder
    // and with another job file saved where the first one was.
    Job(HELPER_EXIT_WITH, "99");
    EXPECT_EQ(Run({"--record", "--rerun", "7"}), 7) << ReadBytes(errPath);
    runs = JsonRuns();
    ASSERT_EQ(runs.size(), 31u);
    // With 31 runs listed newest first, run n sits at index 31 - n, so run 7 is runs[24].
    EXPECT_EQ(runs[0].commandLine, runs[31 - 7].commandLine);
    EXPECT_EQ(runs[0].exitCode, "7");

    // The text listing: number, start, ending, seconds, command line.
    ASSERT_EQ(Run({"--history"}), 0);
    std::istringstream lines(ReadBytes(outPath));
    std::string first;
    std::getline(lines, first);
    // The text listing is also newest first, so its first line is the rerun, run 31.
    EXPECT_EQ(first.substr(0, 3), "31\t");
    EXPECT_NE(first.find("\texit 7\t"), std::string::npos) << first;
    // The command line is the last tab-separated field.
    EXPECT_EQ(first.substr(first.rfind('\t') + 1), runs[0].commandLine);

    // A run that is not there, or a number that is none.
    EXPECT_EQ(Run({"--rerun", "99"}), 125);
    EXPECT_NE(ReadBytes(errPath).find("no run 99"), std::string::npos);
    // A rerun argument that is not a number is refused with the same 125 as an unknown run.
    EXPECT_EQ(Run({"--rerun", "x"}), 125);
}

TEST_F(VelbraskRunHistory, TheJsonCarriesQuotesBackslashesControlsAndForeignBytes) {
    // Covers the JSON escaping cases: a quote, a backslash, a tab, the control byte 0x01, two
    // bytes that are invalid in UTF-8, a valid é, and a three-byte sequence cut off after two
    // bytes.
    const std::string parameters = "say \"hi\" C:\\dir\ttab \x01 \xff\xfe caf\xc3\xa9 \xe2\x82";
    ASSERT_EQ(Run({"--record", Job(HELPER_EXIT_WITH, "0 " + parameters)}), 0);
    const std::vector<JsonRun> runs = JsonRuns();
    ASSERT_EQ(runs.size(), 1u);
    // A byte that starts no UTF-8 character becomes U+FFFD; the rest stays as it was.
    const std::string expected = std::string(HELPER_EXIT_WITH) +
                                 " 0 say \"hi\" C:\\dir\ttab \x01 \xef\xbf\xbd\xef\xbf\xbd "
                                 "caf\xc3\xa9 \xef\xbf\xbd\xef\xbf\xbd   ";
    // Compared after Python decoded the JSON and the hex round trip, so this is the JSON's text
    // re-encoded as UTF-8, byte for byte.
    EXPECT_EQ(runs[0].commandLine, expected);
}

TEST_F(VelbraskRunHistory, HistoryOptionsThatDoNotGoTogetherEndWith125) {
    const std::string job = Job(HELPER_EXIT_WITH, "0");
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--json"},
                                                      {"--history", job},
                                                      {"--history", "--record"},
                                                      {"--rerun", "1", job},
                                                      {"--rerun", "0"},
                                                      {"--rerun"},
                                                      {"--history", "--rerun", "1"}}) {
        // The last argument names the case in a failure.
        SCOPED_TRACE(arguments.back());
        EXPECT_EQ(Run(arguments), 125);
    }
    // Even the refused calls that name a job leave no history folder behind.
    EXPECT_FALSE(std::filesystem::exists(history)) << "nothing was recorded";
}

TEST_F(VelbraskRunHistory, TheInputIsRecordedAsItPassesAndFedAgainByRerun) {
    // The explicit length keeps the embedded NUL, where the C-string constructor would stop; the
    // 200000 bytes that follow push the input past a single small read.
    const std::string input = std::string("line one\n\0\x1a\xff", 13) + std::string(200000, 'i');
    WriteBytes(folder / "input", input);
    const int inputFile = OpenFile(folder / "input", O_RDONLY);
    // The file descriptor is passed as the run's standard input in place of devNull.
    ASSERT_EQ(Run({"--record", Job(HELPER_ECHO_STDIN)}, inputFile), 0);
    ::close(inputFile);
    EXPECT_EQ(ReadBytes(outPath), input);
    EXPECT_EQ(ReadBytes(RunFolder(1) + "/input"), input);
    EXPECT_EQ(ReadBytes(RunFolder(1) + "/stdout"), input);

    // Standard input is devNull this time, so output equal to the input shows the rerun fed the
    // recorded input file.
    EXPECT_EQ(Run({"--rerun", "1"}), 0);
    EXPECT_EQ(ReadBytes(outPath), input);
}

TEST_F(VelbraskRunHistory, LoweringTheLimitKeepsExactlyTheNewest) {
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(Run({"--record", Job(HELPER_EXIT_WITH, "0")}), 0);
    // Lowered to 10 after 12 runs; it takes effect when the next run is recorded.
    WriteBytes(state.Path() + "/velbrask/history.ini", "[History]\nMaxRuns=10\n");
    ASSERT_EQ(Run({"--record", Job(HELPER_EXIT_WITH, "0")}), 0);
    std::vector<unsigned long> numbers;
    for (const JsonRun& run : JsonRuns())
        numbers.push_back(run.number);
    // The ten newest remain, 13 down to 4; runs 1 to 3 are removed.
    EXPECT_EQ(numbers, (std::vector<unsigned long>{13, 12, 11, 10, 9, 8, 7, 6, 5, 4}));
}

TEST_F(VelbraskRunHistory, ARunCutByKill9ListsAsInterruptedWithItsOutputSoFar) {
    const std::string go = folder / "go";
    pid_t run =
        StartVelbraskRun({"--record", Job(HELPER_WRITE_STREAMS, "outhex=736f20666172 wait=" + go)},
                         folder.Path(), devNull, out, err);
    // The helper blocks on the "go" file, which is never made, so it is still running when the
    // output reaches the run folder.
    ASSERT_TRUE(WaitForFileText(RunFolder(1) + "/stdout", "so far"));
    // While it runs it lists as running, not cut short.
    EXPECT_EQ(JsonRuns().at(0).interrupted, "false");
    ::kill(run, SIGKILL);
    // A death by signal is reported as 128 + signal, here 128 + 9 = 137.
    EXPECT_EQ(ExitStatusOf(run), 128 + SIGKILL);

    const std::vector<JsonRun> runs = JsonRuns();
    ASSERT_EQ(runs.size(), 1u);
    // The recorder was killed mid-run, so no exit was written; the entry lists as interrupted with
    // exit null.
    EXPECT_EQ(runs[0].interrupted, "true");
    EXPECT_EQ(runs[0].exitCode, "null");
    // Only the six bytes written before the kill are counted.
    EXPECT_EQ(runs[0].outputBytes, 6u);
    ASSERT_EQ(Run({"--history"}), 0);
    // The text listing shows the interrupted mark in its own tab-separated column.
    EXPECT_NE(ReadBytes(outPath).find("\t中断\t"), std::string::npos) << ReadBytes(outPath);
    EXPECT_EQ(ReadBytes(RunFolder(1) + "/stdout"), "so far");
}

TEST_F(VelbraskRunHistory, TwoRecordersAtOnceGiveTwoWholeRuns) {
    const std::string go = folder / "go";
    const std::string jobA =
        SaveJob(folder / "a.ini", JobFor(HELPER_WRITE_STREAMS, "wait=" + go + " outhex=41"));
    const std::string jobB =
        SaveJob(folder / "b.ini", JobFor(HELPER_WRITE_STREAMS, "wait=" + go + " outhex=42"));
    const int sink = OpenFile("/dev/null", O_WRONLY);
    pid_t a = StartVelbraskRun({"--record", jobA}, folder.Path(), devNull, sink, sink);
    pid_t b = StartVelbraskRun({"--record", jobB}, folder.Path(), devNull, sink, sink);
    // Both have made their runs' folders before either ends.
    ASSERT_TRUE(WaitForFileText(RunFolder(1) + "/run.ini", "State=running"));
    ASSERT_TRUE(WaitForFileText(RunFolder(2) + "/run.ini", "State=running"));
    // Making the file releases both helpers at once.
    WriteBytes(go, "");
    EXPECT_EQ(ExitStatusSoon(a), 0);
    EXPECT_EQ(ExitStatusSoon(b), 0);
    ::close(sink);

    const std::vector<JsonRun> runs = JsonRuns();
    ASSERT_EQ(runs.size(), 2u);
    std::string outputs;
    for (const JsonRun& run : runs) {
        EXPECT_EQ(run.exitCode, "0");
        const std::string output = ReadBytes(RunFolder(run.number) + "/stdout");
        // Each run's own output with its own command line, nothing of the other's.
        EXPECT_EQ(run.commandLine.find(output == "A" ? "outhex=41" : "outhex=42") !=
                      std::string::npos,
                  true)
            << run.commandLine << " wrote " << output;
        outputs += output;
    }
    // Which recorder took which number is not fixed, so either order is accepted.
    EXPECT_TRUE(outputs == "AB" || outputs == "BA") << outputs;
}

TEST_F(VelbraskRunHistory, ADamagedEntryIsSkippedWithANoteAndTheFoldersAreTheUsersAlone) {
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Run({"--record", Job(HELPER_EXIT_WITH, std::to_string(i))}), i);
    // Makes run 2's run.ini unreadable as an entry while the other runs stay whole.
    WriteBytes(RunFolder(2) + "/run.ini", "[Run]\nState=ended\nWriter=garbage\n");
    const std::vector<JsonRun> runs = JsonRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].number, 3u);
    EXPECT_EQ(runs[1].number, 1u);
    // The skipped entry's folder is named on standard error.
    EXPECT_NE(ReadBytes(errPath).find(RunFolder(2)), std::string::npos) << ReadBytes(errPath);

    struct stat info {};
    for (const std::string& path : {state.Path() + "/velbrask", history, RunFolder(1)}) {
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The state folders are open to their owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << path;
    }
    for (const char* name : {"job.ini", "input", "stdout", "stderr", "run.ini"}) {
        ASSERT_EQ(::stat((RunFolder(1) + "/" + name).c_str(), &info), 0);
        // Each file of a run is readable and writable by its owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

} // namespace
