#pragma once
// The ファイル menu's list of recent settings files as the user sees it: numbered, the
// full path, a file that is gone greyed.
#include "WindowControls.h"

#include <string>
#include <vector>

// "&1 path" … "&9 path", "1&0 path" for the places 0 to 9: the number is the access key,
// and each "&" of the path is doubled so that it shows as itself.
std::string RecentFileMenuText(std::size_t index, const std::string& path);

// The submenu's items for `files`: each enabled while its file is there; one greyed
// "（なし）" for an empty list, so that the submenu does not look broken.
std::vector<SubmenuItem> RecentFilesMenuItems(const std::vector<std::string>& files);

// Nothing exists under `path` (as opposed to a file that exists but cannot be read).
bool IsMissingFile(const std::string& path);
