// 実行環境...: the job's environment, time limit and "カラー出力" in one dialog. What the
// user typed is checked before anything changes; a refused dialog opens again with it.
#include "JobEnvironmentText.h"
#include "Translate.h"
#include "WindowLogic.h"

void WindowLogic::Environment1Click() {
    JobEnvironmentChoice choice = ChoiceFor(environment_, ColorOutput());
    while (dialogs_.EditJobEnvironment(choice)) {
        JobEnvironment edited;
        const std::string problem = ReadChoice(choice, edited);
        if (problem.empty()) {
            environment_ = edited;
            SetColorOutput(choice.Color);
            return;
        }
        dialogs_.ShowMessage(problem);
    }
}

void WindowLogic::ShowSkippedLines(const std::vector<std::string>& skipped) {
    if (skipped.empty())
        return;
    std::string text = VT_("設定ファイルの次の行は使えないため読み飛ばしました:");
    for (const std::string& line : skipped)
        text += "\r\n" + line;
    dialogs_.ShowMessage(text);
}
