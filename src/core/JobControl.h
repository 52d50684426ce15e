#pragma once
// The jobs that one window runs and what it says about them. A job started from the
// window's events while another runs is nested inside it and ends first, so the running
// jobs form a stack: Stop ends the innermost, closing the window ends them all.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

struct JobResult;

class RunningJobs {
  public:
    // A job starts; returns its place, by which its stop hook asks StopAnswer.
    std::size_t Begin();
    // The innermost job has ended.
    void End();
    bool Any() const { return !jobs_.empty(); }
    std::size_t Count() const { return jobs_.size(); }

    // Asks the innermost job (Stop, Esc) or every job (closing the window) to stop.
    void StopInnermost();
    void StopAll();
    // Asks the job at `place` to stop (its output can no longer be kept).
    void Stop(std::size_t place);
    // What the stop hook of the job at `place` answers: 0 while it may go on, otherwise
    // the signal that asks it to end.
    int StopAnswer(std::size_t place) const;
    // Seconds since the innermost job started.
    double InnermostSeconds() const;

  private:
    struct Job {
        std::chrono::steady_clock::time_point Started;
        int Stop = 0;
    };
    std::vector<Job> jobs_;
};

// The status text while a job runs: "実行中 3.2 秒".
std::string RunningStatusText(double seconds);
// How a run ended, for the status bar: the exit code or the signal, whether it was
// stopped, and how long it ran, e.g. "終了コード 0（1.2 秒）".
std::string EndStatusText(const JobResult& result);
// Seconds with one decimal, as the run panel shows them ("12.4").
std::string OneDecimal(double seconds);
// The exit code or the signal and how long the program ran, without a word on stopping.
std::string ExitStatusText(const JobResult& result);
// EndStatusText of a stopped run, in the system's own words: what stopping a job is
// and what it leaves as the program's end differ between systems.
std::string StoppedStatusText(const JobResult& result);
// Whether the run should stand out as failed: a non-zero exit code, a signal, or a stop.
bool EndedInFailure(const JobResult& result);
