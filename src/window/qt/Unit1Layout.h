#pragma once
// How the main window's content follows the window's size (see ContentGrowth.h).
class QScrollArea;

// Anchors the controls in `clientArea`'s content so that a larger window gives the fields
// and text boxes the room.
void LetContentGrow(QScrollArea& clientArea);
