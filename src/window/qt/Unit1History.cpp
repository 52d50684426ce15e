// The window "実行履歴" of the Qt main window: made at its first opening, over the user's
// state folder, bringing runs back through the main window's logic.
#include "HistoryWindow.h"
#include "Unit1.h"
#include "UserStateFolder.h"

#include <QPlainTextEdit>

void TForm1::ShowHistoryWindow() {
    if (!historyWindow_) {
        historyWindow_ = new THistoryWindow(
            UserStateFolder(), *dialogs_,
            [this](const std::string& settingsFile, const std::string& inputFile, bool execute) {
                logic_->LoadJobFromHistory(settingsFile, inputFile, execute);
            },
            [this](const std::function<void()>& handler) { RunGuarded(handler); }, this);
    }
    historyWindow_->ShowAndRaise();
}

void TForm1::HistoryChanged() {
    if (historyWindow_ && historyWindow_->isVisible())
        RunGuarded([this] { historyWindow_->Logic().Refresh(); });
}

void TForm1::SetInputText(const std::string& text) {
    ui_.Memo1->setPlainText(QString::fromStdString(text));
}
