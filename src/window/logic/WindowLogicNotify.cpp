// The end of a run told: screen readers hear how it ended, and a long run that ends while
// the user works in another window is told in a desktop notification ("終了を通知する",
// remembered per user beside the view options).
#include "WindowLogic.h"

#include "CommandLine.h"
#include "ExecuteJob.h"
#include "RunEndNotice.h"

void WindowLogic::Notify1Click() {
    notifyRunEnd_ = !notifyRunEnd_;
    controls_.SetMenuChecked("Notify1", notifyRunEnd_);
    StoreViewOptions();
}

void WindowLogic::TellRunEnd(const JobSettings& job, const JobResult& result) {
    if (!RunEndNoticeWanted(result.Seconds, controls_.WindowActive(), notifyRunEnd_,
                            runEndNoticeSeconds_))
        return;
    controls_.NotifyRunEnd(RunEndNoticeText(ProgramShortName(ComposeCommandLine(job)), result));
}
