// The window "実行履歴" of the Windows main window: made at its first opening, over the
// user's state folder, bringing runs back through the main window's logic.
#include "Unit1.h"
#include "UserStateFolder.h"

void TForm1::ShowHistoryWindow() {
    if (!history_) {
        history_ = std::make_unique<HistoryWindow>(
            UserStateFolder(), dialogs_,
            [this](const std::string& settingsFile, const std::string& inputFile, bool execute) {
                logic_.LoadJobFromHistory(settingsFile, inputFile, execute);
            },
            [this](const std::function<void()>& handler) { logic_.RunGuarded(handler); }, window_);
    }
    history_->ShowAndRaise();
}

void TForm1::HistoryChanged() {
    if (history_ && IsWindowVisible(history_->Handle()))
        logic_.RunGuarded([this] { history_->Logic().Refresh(); });
}

void TForm1::SetInputText(const std::string& text) {
    SetWindowTextA(Control("Memo1"), text.c_str());
}
