// Placeholder boxes until the real dialogs land: plain message boxes only.
#include "Win32Dialogs.h"

void Win32Dialogs::ShowMessage(const std::string& text) {
    // A plain box owned by owner_; MessageBoxA reads the text in the ANSI code page.
    MessageBoxA(owner_, text.c_str(), "Velbrask", MB_OK);
}

void Win32Dialogs::ShowError(const std::string& text) {
    MessageBoxA(owner_, text.c_str(), "Velbrask", MB_OK | MB_ICONERROR);
}

bool Win32Dialogs::ConfirmExit() {
    // Only IDCANCEL (Cancel, Esc or the close button) keeps the window open; any other result, 0
    // included, lets it close.
    return MessageBoxA(owner_, "終了しますか？", "確認", MB_OKCANCEL | MB_ICONQUESTION) != IDCANCEL;
}

bool Win32Dialogs::RunFileDialog(const FileChoice&, std::vector<std::string>&) {
    return false;
}

bool Win32Dialogs::BrowseForFolder(std::string&) {
    return false;
}

void Win32Dialogs::ShowHelp(const std::string&) {}

void Win32Dialogs::ShowAbout() {}
