#pragma once
// Captions longer than the described controls (English ones): a check box, button or group
// box grows to the right until its whole caption shows, measured in its own font.
#include "WindowDescription.h"

#include <windows.h>

// The width `control` needs for its caption with the parts the system draws beside it;
// 0 for controls that show no caption of their own.
int CaptionWidth(HWND control, const ControlDescription& description);
