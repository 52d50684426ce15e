#include "JobControl.h"

#include "ExecuteJob.h"

#include <csignal>
#include <cstdio>

std::size_t RunningJobs::Begin() {
    jobs_.push_back({std::chrono::steady_clock::now(), 0});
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
    return place < jobs_.size() ? jobs_[place].Stop : 0;
}

double RunningJobs::InnermostSeconds() const {
    if (jobs_.empty())
        return 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - jobs_.back().Started)
        .count();
}

std::string RunningStatusText(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "実行中 %.1f 秒", seconds);
    return text;
}

std::string ExitStatusText(const JobResult& result) {
    char text[128];
    if (result.Signal != 0)
        std::snprintf(text, sizeof text, "シグナル %d で終了（%.1f 秒）", result.Signal,
                      result.Seconds);
    else
        std::snprintf(text, sizeof text, "終了コード %d（%.1f 秒）", result.ExitStatus,
                      result.Seconds);
    return text;
}

std::string EndStatusText(const JobResult& result) {
    return result.Stopped ? StoppedStatusText(result) : ExitStatusText(result);
}

bool EndedInFailure(const JobResult& result) {
    return result.Stopped || result.Signal != 0 || result.ExitStatus != 0;
}
