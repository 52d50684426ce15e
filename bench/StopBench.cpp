#include "StopBench.h"

#include "BenchSupport.h"
#include "ConsoleRedirect.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string kVelbraskRun = VELBRASK_RUN; // empty when not built

// Whether `pid` still runs (an ended process waiting to be reaped does not).
bool Runs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t afterName = text.rfind(')');
    return afterName != std::string::npos && afterName + 2 < text.size() &&
           text[afterName + 2] != 'Z' && text[afterName + 2] != 'X';
}

// Waits until neither process runs; the moment they are gone.
// The first line the job writes to `fd` (its process ids), read as it comes.
std::string FirstLine(int fd) {
    std::string line;
    char byte;
    while (line.find('\n') == std::string::npos && ::read(fd, &byte, 1) == 1)
        line += byte;
    return line;
}

double GoneAt(pid_t first, pid_t second) {
    while (Runs(first) || Runs(second))
        ::usleep(100);
    return Now();
}

std::string Milliseconds(const std::vector<double>& seconds) {
    return Fixed(Median(seconds) * 1000, 1) + " ms (max " +
           Fixed(*std::max_element(seconds.begin(), seconds.end()) * 1000, 1) + ")";
}

// The job prints "PID OTHERPID" on standard output and a ready mark on standard error;
// once the mark is there the stop is asked for. Seconds from the request until both
// processes are gone.
double RunnerStopSeconds(const std::string& line, const std::string& readyMark) {
    std::string output, error;
    double requested = 0;
    RunHooks hooks;
    hooks.OnOutput = [&](const char* data, std::size_t size) { output.append(data, size); };
    hooks.OnError = [&](const char* data, std::size_t size) { error.append(data, size); };
    hooks.StopRequested = [&] {
        if (error.find(readyMark) == std::string::npos)
            return 0;
        requested = Now();
        return SIGTERM;
    };
    std::string unused;
    RunRedirected(line, "", unused, unused, hooks);
    pid_t program = 0, other = 0;
    std::istringstream(output) >> program >> other;
    return GoneAt(program, other) - requested;
}

// velbrask-run on a job of two processes, sent SIGTERM once the job has printed its pids:
// seconds until velbrask-run and both processes have ended.
double VelbraskRunStopSeconds(const std::string& jobPath) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return 0;
    const pid_t run = Spawn({kVelbraskRun, jobPath}, -1, fds[1], -1);
    ::close(fds[1]);
    const std::string line = FirstLine(fds[0]);
    const double requested = Now();
    ::kill(run, SIGTERM);
    WaitFor(run);
    ::close(fds[0]);
    pid_t program = 0, other = 0;
    std::istringstream(line) >> program >> other;
    return GoneAt(program, other) - requested;
}

void StopLatency(bool quick) {
    const int repeats = quick ? 3 : 7;
    const std::string leaveBackground = std::string(HELPER_LEAVE_BACKGROUND) + " 0 60000";
    std::vector<double> polite, forced, throughRun;
    for (int i = 0; i < repeats; ++i)
        polite.push_back(RunnerStopSeconds(leaveBackground, "last words"));
    for (int i = 0; i < (quick ? 1 : 3); ++i)
        forced.push_back(RunnerStopSeconds(HELPER_IGNORE_SIGTERM, "ready"));
    std::printf("\n== Stop: from the request to every process of the job gone\n"
                "  a program and the process it started, both taking SIGTERM: %s\n"
                "  both ignoring SIGTERM (killed after the %d ms grace): %s\n",
                Milliseconds(polite).c_str(), kStopGraceMilliseconds, Milliseconds(forced).c_str());
    if (kVelbraskRun.empty())
        return;
    ScratchFolder folder;
    const std::string jobPath = folder.Path() + "/stop.ini";
    WriteJobFile(jobPath, {HELPER_LEAVE_BACKGROUND, "0", "60000"}, folder.Path());
    for (int i = 0; i < repeats; ++i)
        throughRun.push_back(VelbraskRunStopSeconds(jobPath));
    std::printf("  kill -TERM velbrask-run, until it and both processes have ended: %s\n",
                Milliseconds(throughRun).c_str());
}

// A job whose program starts a writer that leaves its session by a double fork and writes
// without end, stopped with SIGTERM once the writer is out: seconds until the stopper has
// ended, and whether the writer was still running then. `stopper` runs the job (its last
// argument is the job: a settings file or the helper's own arguments).
struct EscapedStop {
    double Seconds = 0;
    double CpuSeconds = 0;
    bool WriterLeft = false;
};

EscapedStop StopEscapedWriter(const std::vector<std::string>& stopper, bool signal) {
    EscapedStop result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return result;
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t run = Spawn(stopper, -1, sink, fds[1]);
    ::close(sink);
    ::close(fds[1]);
    const std::string line = FirstLine(fds[0]);
    const double requested = Now();
    if (signal)
        ::kill(run, SIGTERM);
    Finished finished = WaitFor(run);
    result.Seconds = Now() - requested;
    result.CpuSeconds = finished.CpuSeconds;
    ::close(fds[0]);
    pid_t program = 0, writer = 0;
    std::istringstream(line) >> program >> writer;
    result.WriterLeft = writer > 0 && Runs(writer);
    if (writer > 0)
        ::kill(writer, SIGKILL);
    if (program > 0)
        ::kill(program, SIGKILL);
    return result;
}

void EscapedWriter(bool quick) {
    if (kVelbraskRun.empty())
        return;
    ScratchFolder folder;
    const std::string jobPath = folder.Path() + "/escape.ini";
    WriteJobFile(jobPath, {HELPER_ESCAPE_JOB, "doublefork"}, folder.Path());
    std::printf(
        "\n== A writer that left the job's session (double fork), stopped: time from\n"
        "  the request to the stopper's end, its CPU time, and whether the writer ran on\n");
    struct Stopper {
        const char* name;
        std::vector<std::string> argv;
        bool signal;
    };
    for (const Stopper& stopper :
         {Stopper{"kill -TERM velbrask-run JOB", {kVelbraskRun, jobPath}, true},
          Stopper{
              "velbrask-run --timeout 0.5 JOB", {kVelbraskRun, "--timeout", "0.5", jobPath}, false},
          Stopper{"contender: kill -TERM timeout 600 PROGRAM",
                  {"timeout", "600", HELPER_ESCAPE_JOB, "doublefork"},
                  true}}) {
        std::vector<double> seconds, cpu;
        int left = 0;
        for (int i = 0; i < (quick ? 2 : 5); ++i) {
            EscapedStop stop = StopEscapedWriter(stopper.argv, stopper.signal);
            seconds.push_back(stop.Seconds);
            cpu.push_back(stop.CpuSeconds);
            left += stop.WriterLeft ? 1 : 0;
        }
        std::printf("  %-44s %s, CPU %s ms, writer left running %d of %zu\n", stopper.name,
                    Milliseconds(seconds).c_str(), Fixed(Median(cpu) * 1000, 1).c_str(), left,
                    seconds.size());
    }
}

// CPU time spent while a job runs quietly for 2 s: velbrask-run against timeout(1), which
// waits for its child the same way a shell does.
void QuietWaitCpu(bool quick) {
    if (kVelbraskRun.empty())
        return;
    ScratchFolder folder;
    const std::string jobPath = folder.Path() + "/sleep.ini";
    WriteJobFile(jobPath, {"sleep", "2"}, folder.Path());
    std::vector<double> ours, contender;
    for (int i = 0; i < (quick ? 1 : 3); ++i) {
        ours.push_back(WaitFor(Spawn({kVelbraskRun, jobPath})).CpuSeconds);
        contender.push_back(WaitFor(Spawn({"timeout", "600", "sleep", "2"})).CpuSeconds);
    }
    std::printf("\n== CPU while a job sleeps 2 s (user + system, the sleeping child included)\n"
                "  velbrask-run JOB: %s ms; contender timeout 600 sleep 2: %s ms\n",
                Fixed(Median(ours) * 1000, 1).c_str(), Fixed(Median(contender) * 1000, 1).c_str());
}

// yes | velbrask-run JOB, the job running head -n 3.
void EndlessInput(bool quick) {
    if (kVelbraskRun.empty())
        return;
    ScratchFolder folder;
    const std::string jobPath = folder.Path() + "/head.ini";
    WriteJobFile(jobPath, {"head", "-n", "3"}, folder.Path());
    std::vector<double> seconds, peaks, idlePeaks;
    for (int i = 0; i < (quick ? 3 : 7); ++i) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        const pid_t producer = Spawn({HELPER_WRITE_FOREVER}, -1, fds[1], -1);
        ::close(fds[1]);
        const double start = Now();
        Finished run = WaitFor(Spawn({kVelbraskRun, jobPath}, fds[0], -1, -1));
        seconds.push_back(Now() - start);
        peaks.push_back(run.PeakMiB);
        ::close(fds[0]);
        WaitFor(producer);
        idlePeaks.push_back(WaitFor(Spawn({kVelbraskRun, "--help"})).PeakMiB);
    }
    std::printf("\n== Endless input: helper_write_forever (like yes) | velbrask-run JOB, the job\n"
                "  running head -n 3; seconds from the start to velbrask-run's end.\n"
                "  %s s (max %s); peak %s MiB (max %s), velbrask-run --help %s MiB\n"
                "  (peaks are ru_maxrss, which also counts this program's own peak, %s MiB now)\n",
                Fixed(Median(seconds), 4).c_str(),
                Fixed(*std::max_element(seconds.begin(), seconds.end()), 4).c_str(),
                Fixed(Median(peaks)).c_str(),
                Fixed(*std::max_element(peaks.begin(), peaks.end())).c_str(),
                Fixed(Median(idlePeaks)).c_str(), Fixed(ResidentMiB()).c_str());
}

} // namespace

void JobControlSection(bool quick) {
    StopLatency(quick);
    EscapedWriter(quick);
    QuietWaitCpu(quick);
    EndlessInput(quick);
}
