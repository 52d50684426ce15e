/*
 * Builds the recent-files submenu. Each path becomes a numbered caption with its "&" doubled, and
 * it stays enabled unless stat reports nothing under that path.
 */
#include "RecentFilesMenu.h"
#include "Translate.h"

#include <cerrno>
#include <sys/stat.h>

std::string RecentFileMenuText(std::size_t index, const std::string& path) {
    // Index 0 gives "&1" and index 8 gives "&9". Index 9, and any index above it, gives "1&0".
    std::string text = index < 9 ? "&" + std::to_string(index + 1) : "1&0";
    text += ' ';
    // A byte test serves: "&" is never a trail byte of a CP932 or UTF-8 character.
    for (const char c : path) {
        if (c == '&')
            text += '&';
        text += c;
    }
    return text;
}

std::vector<SubmenuItem> RecentFilesMenuItems(const std::vector<std::string>& files) {
    std::vector<SubmenuItem> items;
    for (std::size_t index = 0; index < files.size(); ++index)
        items.push_back({RecentFileMenuText(index, files[index]), !IsMissingFile(files[index])});
    if (items.empty())
        items.push_back({VT_("（なし）"), false});
    return items;
}

bool IsMissingFile(const std::string& path) {
    struct stat info {};
    // Only ENOENT and ENOTDIR count as missing. A stat that fails for another reason, such as
    // EACCES, leaves the item enabled.
    return ::stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}
