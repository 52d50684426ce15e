#pragma once
// A picture of part of the screen, as the user sees it, saved as a 24-bit BMP file.
#include <windows.h>

#include <string>

bool SaveScreenPicture(const RECT& area, const std::string& path);
