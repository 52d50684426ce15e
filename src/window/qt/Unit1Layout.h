#pragma once
// How the main window's content follows the window's size (see ContentGrowth.h).
namespace Ui {
class TForm1;
}

// Anchors the controls so that a larger window gives the fields and text boxes the room.
void LetContentGrow(Ui::TForm1& ui);
