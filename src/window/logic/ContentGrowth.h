#pragma once
// How the main window's content grows with the window, for every front end: at the
// described client size every control stands where the description puts it; in a larger
// window the text fields and boxes widen, the three text boxes share the extra height,
// and the controls at the right follow the right edge. A smaller window keeps the
// described layout and scrolls.
#include "WindowDescription.h"

#include <vector>

// The content as the description gives it: the window's client area less the status bar.
constexpr int kDesignContentWidth = kDesignClientWidth;
constexpr int kDesignContentHeight = kDesignClientHeight - kDesignStatusBarHeight;

// How one control follows the growth: each field is the share (0, 1, or a third) of the
// extra width or height that its left edge, top edge, width or height gains.
struct GrowthAnchor {
    const char* Name;
    double MoveX, MoveY, GrowWidth, GrowHeight;
};

struct ControlRect {
    int Left, Top, Width, Height;
};

// The main window's controls that move or grow; the others stay where they are.
const std::vector<GrowthAnchor>& MainWindowAnchors();

// Where a control described at `design` stands when the content is `extraWidth` wider and
// `extraHeight` higher than described (both at least 0).
ControlRect GrownRect(const ControlRect& design, const GrowthAnchor& rule, int extraWidth,
                      int extraHeight);
