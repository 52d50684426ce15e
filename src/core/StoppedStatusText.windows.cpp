// A stopped job's processes were ended through their job object, which gave the program
// its exit code; Windows has no signals to speak of.
#include "ExecuteJob.h"
#include "JobControl.h"

#include <cstdio>

std::string StoppedStatusText(const JobResult& result) {
    char text[128];
    std::snprintf(text, sizeof text, "停止しました（終了コード %d、%.1f 秒）", result.ExitStatus,
                  result.Seconds);
    return text;
}
