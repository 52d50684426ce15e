#include "ViewOptions.h"

#include "ProfileFile.h"
#include "SettingsFile.h"
#include "UserStateFolder.h"

#include <optional>

namespace {
const char* const kSection = "View";
const char* const kOverwriteLines = "OverwriteLines";
const char* const kNotifyRunEnd = "NotifyRunEnd";

// The value of `key` as a switch, or nothing where it is missing or not a number.
std::optional<bool> ReadSwitch(const char* key, const std::string& path) {
    const std::optional<std::string> text = ReadProfileString(kSection, key, path);
    if (!text)
        return std::nullopt;
    if (const std::optional<std::int32_t> value = ParseProfileInteger(*text))
        return *value != 0;
    return std::nullopt;
}
} // namespace

// The platform's: makes the folders that lead to the file `path` where they are missing
// (only the user may enter the ones made); false when one cannot be made.
bool MakeFoldersFor(const std::string& path);

std::string ViewStatePath() {
    return UserStateFile("view.ini");
}

ViewOptions ReadViewOptions(const std::string& path) {
    ViewOptions options = DefaultViewOptions();
    if (path.empty())
        return options;
    if (const std::optional<bool> overwrite = ReadSwitch(kOverwriteLines, path))
        options.OverwriteLines = *overwrite;
    if (const std::optional<bool> notify = ReadSwitch(kNotifyRunEnd, path))
        options.NotifyRunEnd = *notify;
    return options;
}

bool WriteViewOptions(const std::string& path, const ViewOptions& options) {
    if (path.empty() || !MakeFoldersFor(path))
        return false;
    return WriteProfileString(kSection, kOverwriteLines, options.OverwriteLines ? "1" : "0",
                              path) &&
           WriteProfileString(kSection, kNotifyRunEnd, options.NotifyRunEnd ? "1" : "0", path);
}
