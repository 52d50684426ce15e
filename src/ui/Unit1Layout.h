#pragma once
// How the main window's content follows the window's size (see GrowingLayout).
namespace Ui {
class TForm1;
}

// The client area's content as the description gives it: the window's client area less
// the status bar.
constexpr int kDesignContentWidth = 800;
constexpr int kDesignContentHeight = 556 - 30;

// Anchors the controls so that a larger window gives the fields and text boxes the room.
void LetContentGrow(Ui::TForm1& ui);
