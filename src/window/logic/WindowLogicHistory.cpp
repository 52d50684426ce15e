// "実行履歴": the front end's own window lists the recorded runs (HistoryWindowLogic.h);
// the main window opens it and takes a run back from it.
#include "Translate.h"
#include "WindowLogic.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

void WindowLogic::History1Click() {
    controls_.ShowHistoryWindow();
}

void WindowLogic::LoadJobFromHistory(const std::string& settingsFile, const std::string& inputFile,
                                     bool execute) {
    // The input first: a run whose input is gone loads nothing rather than half of it.
    std::ifstream in(inputFile, std::ios::binary);
    if (!in)
        throw std::runtime_error(VT_("記録された標準入力を読めません: ") + inputFile);
    const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error(VT_("記録された標準入力を読めません: ") + inputFile);
    ControlsWithEnvironment holder(controls_, environment_);
    ShowSettingsNotice(LoadSettings(settingsFile, holder));
    ShowSkippedLines(holder.Skipped);
    controls_.SetInputText(input);
    // The recorded file belongs to the history: a Save goes to the job's own file.
    settingsFile_.clear();
    if (execute)
        Button7Click();
}
