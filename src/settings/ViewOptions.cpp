#include "ViewOptions.h"

#include "ProfileFile.h"
#include "SettingsFile.h"
#include "UserStateFolder.h"

#include <optional>

namespace {
const char* const kSection = "View";
const char* const kOverwriteLines = "OverwriteLines";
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
    const std::optional<std::string> overwrite = ReadProfileString(kSection, kOverwriteLines, path);
    if (!overwrite)
        return options;
    if (const std::optional<std::int32_t> value = ParseProfileInteger(*overwrite))
        options.OverwriteLines = *value != 0;
    return options;
}

bool WriteViewOptions(const std::string& path, const ViewOptions& options) {
    if (path.empty() || !MakeFoldersFor(path))
        return false;
    return WriteProfileString(kSection, kOverwriteLines, options.OverwriteLines ? "1" : "0", path);
}
