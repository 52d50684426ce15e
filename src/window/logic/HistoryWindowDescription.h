#pragma once
// The window "実行履歴" described once, for every front end: its controls in tab order
// (kind, place and size at 96 dpi, caption) with the handler of the history window's logic
// each one's event calls, and the columns of its list of runs. The window keeps its size.
#include <vector>

class HistoryWindowLogic;

enum class HistoryControlKind {
    Label,
    Edit,   // one line of text; its event is a change of the text
    Choice, // a drop-down list of fixed items; its event is a newly chosen item
    List,   // the runs, one row each, several may be selected; its event is a new selection
    Button, // its event is a click
};

struct HistoryControlDescription {
    const char* Name;
    HistoryControlKind Kind;
    int Left, Top, Width, Height; // at 96 dpi, in the window's client area
    // A label's or button's caption; a choice's items, separated by '|'.
    const char* Text;
    // What the control's event calls, or nullptr.
    void (HistoryWindowLogic::*Handler)();
};

struct HistoryColumnDescription {
    const char* Title;
    int Width; // at 96 dpi
};

const std::vector<HistoryControlDescription>& HistoryWindowTable();
const std::vector<HistoryColumnDescription>& HistoryListColumns();
// The window's caption, and its client area at 96 dpi.
extern const char* const kHistoryWindowCaption;
constexpr int kHistoryClientWidth = 800;
constexpr int kHistoryClientHeight = 456;
