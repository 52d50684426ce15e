#pragma once
// How the window shows the output, remembered per user rather than per job: a small file
// of our own, view.ini, in the user's state folder ($XDG_STATE_HOME/velbrask, else
// ~/.local/state/velbrask; on Windows %LOCALAPPDATA%\Velbrask):
//   [View]
//   OverwriteLines=1
//   NotifyRunEnd=1
// A missing, unreadable or unparsable file or value means the platform's default.
#include <string>

struct ViewOptions {
    // A CR not followed by LF returns to the start of the line, which what follows
    // overwrites, as a terminal does; off: every lone CR is a line break.
    bool OverwriteLines;
    // A long run that ends while the window is in the background is told in a desktop
    // notification ("終了を通知する").
    bool NotifyRunEnd = true;
};

// On by default on Linux, where programs draw progress lines for a terminal; off on
// Windows, where a lone CR has always been a line break in these boxes.
ViewOptions DefaultViewOptions();

// The view file in the user's state folder (UserStateFolder.h); empty when there is no
// such folder.
std::string ViewStatePath();

// The options stored in `path`, the defaults for each one it does not hold.
ViewOptions ReadViewOptions(const std::string& path);

// Stores the options in `path` with one replacement of the file, keeping its other lines,
// and makes the folder first when it is missing. False when the file cannot be written;
// it is then as it was.
bool WriteViewOptions(const std::string& path, const ViewOptions& options);
