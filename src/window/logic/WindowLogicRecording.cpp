// The history of runs seen from the window: every Execute recorded while the 実行 menu's
// "実行履歴を記録する" is on (the user's switch, stored beside the history's limits), and a
// failure to record told once per window, never as a box per chunk.
#include "Translate.h"
#include "WindowLogic.h"

#include "CommandLine.h"
#include "HistoryRecording.h"
#include "RunHistory.h"
#include "Startup.h"
#include "UserStateFolder.h"
#include "WindowRunRecord.h"

void WindowLogic::LoadHistorySwitch() {
    historyStateFolder_ = UserStateFolder(&historyStateProblem_);
    recordHistory_ = ReadHistoryRecording(historyStateFolder_);
}

void WindowLogic::RecordHistory1Click() {
    recordHistory_ = !recordHistory_;
    controls_.SetMenuChecked("RecordHistory1", recordHistory_);
    if (!WriteHistoryRecording(historyStateFolder_, recordHistory_))
        dialogs_.ShowMessage(
            VT_("実行履歴の設定を保存できません: ") +
            (historyStateFolder_.empty() ? historyStateProblem_ : historyStateFolder_) +
            VT_("\r\n今回の切り替えはこのウィンドウを閉じるまで有効です"));
}

std::unique_ptr<WindowRunRecord> WindowLogic::StartRunRecord(const JobSettings& job,
                                                             const std::string& input) {
    if (!recordHistory_)
        return nullptr;
    return std::make_unique<WindowRunRecord>(historyStateFolder_, historyStateProblem_, job,
                                             ComposeCommandLine(job),
                                             RecordedFolder(CurrentFolderPath()), input);
}

void WindowLogic::ReportHistoryProblem(const WindowRunRecord& record) {
    const std::string problem = record.Problem();
    if (problem.empty() || historyProblemShown_)
        return;
    historyProblemShown_ = true;
    dialogs_.ShowMessage(VT_("この実行は実行履歴に記録できませんでした (実行には影響しません): ") +
                         problem + VT_("\r\n以後、このウィンドウでは記録の失敗を知らせません"));
}
