#pragma once
// A picture of part of the screen, as the user sees it: its pixels, or saved as a 24-bit
// BMP file.
#include <windows.h>

#include <string>
#include <vector>

// The area's pixels, rows bottom up, three bytes (blue, green, red) each, every row
// padded to four bytes; empty when the screen could not be read.
std::vector<char> ScreenPixels(const RECT& area);

bool SaveScreenPicture(const RECT& area, const std::string& path);
