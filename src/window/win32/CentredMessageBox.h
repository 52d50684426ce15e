#pragma once
// The system's message box, centred on the screen rather than on its owner, and its text
// wrapped at half the screen's width.
#include <string>
#include <windows.h>

// MessageBoxA with the box moved to the middle of the owner's screen (the primary
// screen without an owner) as it is first activated; the result is MessageBoxA's.
int CentredMessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Moves `window` to the middle of the screen that `reference` is on (the primary
// screen when `reference` is null), keeping its size.
void CentreOnScreen(HWND window, HWND reference);

// `text` wrapped for a message box on the screen that `reference` is on (the primary
// screen when it is null): no line wider than half the screen in the box's font.
std::string WrapForScreen(HWND reference, const std::string& text);
