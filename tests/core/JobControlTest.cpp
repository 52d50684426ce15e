// The window's stack of running jobs and the words it shows about a run.
#include "JobControl.h"
#include "ExecuteJob.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(RunningJobsTest, StopReachesTheInnermostJobOnlyAndCloseReachesAll) {
    RunningJobs jobs;
    EXPECT_FALSE(jobs.Any());
    jobs.StopInnermost(); // nothing runs: nothing to stop, no harm
    const std::size_t outer = jobs.Begin();
    const std::size_t inner = jobs.Begin();
    EXPECT_EQ(jobs.Count(), 2u);

    jobs.StopInnermost();
    EXPECT_EQ(jobs.StopAnswer(inner), SIGTERM);
    EXPECT_EQ(jobs.StopAnswer(outer), 0);

    jobs.End();
    jobs.Begin(); // a new inner job starts unstopped in the same place
    EXPECT_EQ(jobs.StopAnswer(inner), 0);
    jobs.End();

    jobs.StopAll();
    EXPECT_EQ(jobs.StopAnswer(outer), SIGTERM);
    jobs.End();
    EXPECT_FALSE(jobs.Any());
    EXPECT_EQ(jobs.StopAnswer(outer), 0); // a job that has ended is asked nothing
}

TEST(RunStatusTextTest, SaysHowTheRunEndedAndMarksFailures) {
    struct Case {
        int ExitStatus, Signal;
        bool Stopped;
        double Seconds;
        const char* Text;
        bool Failed;
    };
    const Case cases[] = {
        {0, 0, false, 1.23, "終了コード 0（1.2 秒）", false},
        {3, 0, false, 0.04, "終了コード 3（0.0 秒）", true},
        {137, 9, false, 12.0, "シグナル 9 で終了（12.0 秒）", true},
    };
    for (const Case& c : cases) {
        JobResult result;
        result.ExitStatus = c.ExitStatus;
        result.Signal = c.Signal;
        result.Stopped = c.Stopped;
        result.Seconds = c.Seconds;
        EXPECT_EQ(EndStatusText(result), c.Text);
        EXPECT_EQ(EndedInFailure(result), c.Failed) << c.Text;
    }
    EXPECT_EQ(RunningStatusText(3.25), "実行中 3.2 秒");
}
