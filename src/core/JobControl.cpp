/*
 * Keeps the running jobs in a vector used as a stack, where Begin pushes and End pops the
 * innermost. A stop request writes SIGTERM into a job's slot, and that job's hook reads it back by
 * place through StopAnswer. The remaining functions turn a JobResult or an elapsed time into
 * status text.
 */
#include "JobControl.h"

#include "ExecuteJob.h"
#include "Translate.h"

#include <csignal>
#include <cstdio>

std::size_t RunningJobs::Begin() {
    jobs_.push_back({std::chrono::steady_clock::now(), 0});
    // End only removes the top, so a running job's place stays valid until that job itself ends.
    return jobs_.size() - 1;
}

void RunningJobs::End() {
    if (!jobs_.empty())
        jobs_.pop_back();
}

void RunningJobs::StopInnermost() {
    if (!jobs_.empty())
        Stop(jobs_.size() - 1);
}

void RunningJobs::Stop(std::size_t place) {
    // A stop already asked for is kept, and a place outside the stack is ignored.
    if (place < jobs_.size() && jobs_[place].Stop == 0)
        jobs_[place].Stop = SIGTERM;
}

void RunningJobs::StopAll() {
    for (Job& job : jobs_) {
        if (job.Stop == 0)
            job.Stop = SIGTERM;
    }
}

int RunningJobs::StopAnswer(std::size_t place) const {
    // The place of a job that has already ended answers 0.
    return place < jobs_.size() ? jobs_[place].Stop : 0;
}

double RunningJobs::InnermostSeconds() const {
    if (jobs_.empty())
        return 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - jobs_.back().Started)
        .count();
}

std::string OneDecimal(double seconds) {
    char text[64];
    // For example, 12.44 seconds gives "12.4".
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

std::string RunningStatusText(double seconds) {
    return Substitute(VT_("実行中 %1 秒"), {OneDecimal(seconds)});
}

std::string ExitStatusText(const JobResult& result) {
    // The signal is checked first, so a run that a signal ended never shows an exit code.
    if (result.Signal != 0)
        return Substitute(VT_("シグナル %1 で終了（%2 秒）"),
                          {std::to_string(result.Signal), OneDecimal(result.Seconds)});
    return Substitute(VT_("終了コード %1（%2 秒）"),
                      {std::to_string(result.ExitStatus), OneDecimal(result.Seconds)});
}

std::string EndStatusText(const JobResult& result) {
    return result.Stopped ? StoppedStatusText(result) : ExitStatusText(result);
}

bool EndedInFailure(const JobResult& result) {
    return result.Stopped || result.Signal != 0 || result.ExitStatus != 0;
}
