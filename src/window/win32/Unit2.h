#pragma once
// The About box: product, version and copyright beside the program's icon, shown
// modally by the window's About command.
#include <windows.h>

class TAboutBox {
  public:
    static const char* const Caption;
    static const char* const ProductText;
    static const char* const VersionText;
    static const char* const CopyrightText;

    // Shows the box over `owner` (may be null) and returns once it is closed by its
    // "OK" button, Enter or its close box; Esc leaves it open.
    void ShowModal(HWND owner);
};
