#pragma once
// The main window's controls as data: kind, place, size, caption and font of each, in
// tab order. The Win32 front end creates them from this table in its order, so the
// creation order is the Tab order.
#include <vector>

enum class ControlKind { GroupBox, Label, Edit, Memo, Button, CheckBox, RadioGroup };

struct FontStyle {
    int Height; // negative: the characters' height in pixels at 96 dpi
    bool Bold;
};

struct ControlDescription {
    const char* Name;
    ControlKind Kind;
    // The group box the control stands in (its position is relative to that group), or
    // nullptr for a control placed on the window.
    const char* Group;
    int Left, Top, Width, Height; // at 96 dpi
    const char* Text;             // caption; for a radio group its title
    FontStyle Font;
    const char* Items[2]; // a radio group's items
};

// Every control of the main window, in tab order; group boxes come before their contents.
const std::vector<ControlDescription>& MainWindowControls();

// The window's client area at 96 dpi, menu bar not counted, status bar included.
constexpr int kDesignClientWidth = 800;
constexpr int kDesignClientHeight = 556;

// "ＭＳ Ｐゴシック": every font of the window has this face, in the Shift-JIS character set.
extern const char* const kWindowFontFace;
