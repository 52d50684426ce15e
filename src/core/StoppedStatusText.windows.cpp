// A stopped job's processes were ended through their job object, which gave the program
// its exit code; Windows has no signals to speak of.
#include "ExecuteJob.h"
#include "JobControl.h"
#include "Translate.h"

#include <cstdio>

std::string StoppedStatusText(const JobResult& result) {
    return Substitute(VT_("停止しました（終了コード %1、%2 秒）"),
                      {std::to_string(result.ExitStatus), OneDecimal(result.Seconds)});
}
