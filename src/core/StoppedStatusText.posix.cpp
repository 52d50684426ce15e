// A stopped job was sent a signal: its end says which signal ended it, or the exit code
// when the program ended by itself on the way.
#include "ExecuteJob.h"
#include "JobControl.h"
#include "Translate.h"

std::string StoppedStatusText(const JobResult& result) {
    return Substitute(VT_("停止: %1"), {ExitStatusText(result)});
}
