#pragma once
// The help: an HTML guide (the program's path with ".hlp"), shown at its contents in
// the web browser the user has for HTML files.
#include <string>
#include <windows.h>

// Starts the browser on `helpFile` (ANSI code page) and returns at once. A missing file
// is the browser's to report.
void OpenHelpInBrowser(HWND owner, const std::string& helpFile);
