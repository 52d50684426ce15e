// The large-text view's editing commands as its context menu offers them, each as its key
// does it; a read-only view (while its capture grows) only copies and selects.
#include "BigTextView.h"

bool BigTextView::Applies(Command command) const {
    switch (command) {
    case Command::Undo:
        return !readOnly_ && text_.CanUndo();
    case Command::Cut:
    case Command::Delete:
        return !readOnly_ && HasSelection();
    case Command::Copy:
        return HasSelection();
    case Command::Paste:
        return !readOnly_ && IsClipboardFormatAvailable(CF_TEXT);
    case Command::SelectAll:
        return text_.Size() > 0;
    }
    return false;
}

void BigTextView::Run(Command command) {
    switch (command) {
    case Command::Undo:
        UndoStep(true);
        break;
    case Command::Cut:
        if (!readOnly_ && CopySelection())
            ReplaceSelection(std::string(), false);
        break;
    case Command::Copy:
        CopySelection();
        break;
    case Command::Paste:
        Paste();
        break;
    case Command::Delete:
        if (!readOnly_ && HasSelection())
            ReplaceSelection(std::string(), false);
        break;
    case Command::SelectAll:
        text_.IndexAll();
        anchor_ = 0;
        cursor_ = text_.Size();
        Repaint();
        break;
    }
}
