// The ファイル menu's recent settings files: every settings file loaded or saved (by the
// buttons, the menu or the start-up argument) goes to the top of the user's list, which
// each change reads anew so that two windows keep each other's files. The list is read
// again whenever the menu opens.
#include "Translate.h"
#include "WindowLogic.h"

#include "PathRules.h"
#include "RecentFiles.h"
#include "RecentFilesMenu.h"

namespace {
const char* const kRecentMenu = "Recent1";
} // namespace

void WindowLogic::MenuOpening(const std::string& menu) {
    RunGuarded([&] {
        if (menu != "N5")
            return;
        recentFiles_ = ReadRecentFiles(recentFilesPath_);
        ShowRecentFiles();
    });
}

void WindowLogic::SubmenuItemClick(const std::string& submenu, std::size_t index) {
    RunGuarded([&] {
        if (submenu != kRecentMenu || index >= recentFiles_.size())
            return;
        const std::string path = recentFiles_[index];
        // Gone since the menu was built, or chosen although greyed.
        if (IsMissingFile(path)) {
            dialogs_.ShowMessage(VT_("ファイル ") + path + VT_(" がありません"));
            ForgetSettingsFile(path);
            return;
        }
        LoadSettingsFile(path);
    });
}

void WindowLogic::RememberSettingsFile(const std::string& path) {
    // Full paths only: the current folder changes with each Execute.
    const std::string full = ExpandPath(path);
    if (full.empty())
        return;
    StoredRecentFiles(AddRecentFile(recentFilesPath_, full, recentFiles_));
    ShowRecentFiles();
}

void WindowLogic::ForgetSettingsFile(const std::string& path) {
    StoredRecentFiles(RemoveRecentFile(recentFilesPath_, path, recentFiles_));
    ShowRecentFiles();
}

void WindowLogic::StoredRecentFiles(bool stored) {
    if (stored || recentStoreFailureShown_)
        return;
    recentStoreFailureShown_ = true;
    const std::string where =
        recentFilesPath_.empty() ? VT_("(保存先のフォルダがありません)") : recentFilesPath_;
    dialogs_.ShowMessage(VT_("最近使ったファイルの一覧を保存できません: ") + where);
}

void WindowLogic::ShowRecentFiles() {
    controls_.SetSubmenuItems(kRecentMenu, RecentFilesMenuItems(recentFiles_));
}
