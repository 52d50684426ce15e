#pragma once
// The folder chooser behind the working-folder field's "..." button (QtDialogs).
#include <QString>

// The chooser's title.
const char* FolderChooserTitle();

// Shows a modal folder dialog that opens on the folder `folder` names (as given: an
// empty text or one that names no folder opens it on the home folder with nothing
// chosen), shows the full path of the current selection in a status line, and lets only
// existing folders be confirmed. True with the chosen folder's full path in `folder`;
// false, with `folder` unchanged, when nothing was confirmed.
bool ChooseFolder(QString& folder);
