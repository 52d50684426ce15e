#pragma once
// The working folder's chooser: the shell's folder browser, opening on the folder the
// field names, showing the full path of the selection in its status line, and letting
// only file-system folders be confirmed.
#include <string>
#include <windows.h>

// The browser's prompt above its folder tree.
extern const char* const FolderBrowserPrompt;

// Shows the browser modally over the active window, with `folder` selected first. True
// with the confirmed folder's full path in `folder`; false, with `folder` unchanged,
// when nothing was confirmed, the shell's allocator is not available or the confirmed
// item has no file-system path.
bool BrowseForFolder(std::string& folder);

// The browser's callback: selects the folder text passed as `data` once the browser is
// up, and shows each new selection's full path (an empty line for an item without one)
// in the status line. Returns 0 for every notification.
int CALLBACK BrowseCallback(HWND browser, UINT notification, LPARAM value, LPARAM data);
