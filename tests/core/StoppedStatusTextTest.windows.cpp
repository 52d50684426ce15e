// A stopped run on Windows: its job object ended it with an exit code, and that is what
// the panel says; no signal is named, whatever number the stop request carried.
#include "ExecuteJob.h"
#include "JobControl.h"

#include <gtest/gtest.h>

TEST(RunStatusTextTest, AStoppedRunSaysSoWithTheExitCodeOfItsJob) {
    struct Case {
        int ExitStatus, Signal;
        double Seconds;
        const char* Text;
    };
    const Case cases[] = {
        {143, 15, 2.0, "停止しました（終了コード 143、2.0 秒）"},
        {0, 0, 0.5, "停止しました（終了コード 0、0.5 秒）"},
    };
    for (const Case& c : cases) {
        JobResult result;
        result.ExitStatus = c.ExitStatus;
        result.Signal = c.Signal;
        result.Stopped = true;
        result.Seconds = c.Seconds;
        EXPECT_EQ(EndStatusText(result), c.Text);
        EXPECT_TRUE(EndedInFailure(result)) << c.Text;
    }
}
