// A stopped run on Linux: the signal that ended the job, or its exit code.
#include "ExecuteJob.h"
#include "JobControl.h"

#include <gtest/gtest.h>

TEST(RunStatusTextTest, AStoppedRunSaysWhichSignalEndedIt) {
    struct Case {
        int ExitStatus, Signal;
        double Seconds;
        const char* Text;
    };
    const Case cases[] = {
        {143, 15, 2.0, "停止: シグナル 15 で終了（2.0 秒）"},
        {0, 0, 0.5, "停止: 終了コード 0（0.5 秒）"},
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
