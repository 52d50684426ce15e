// The large-text view and a find: its matches highlighted, a match selected and shown.
#include "BigTextView.h"

#include <algorithm>

void BigTextView::SetMatchSource(MatchSource source) {
    matches_ = std::move(source);
    Repaint();
}

// The end first, then the start, so that a match taller than the view shows its start.
void BigTextView::SelectRange(std::size_t start, std::size_t length) {
    text_.IndexTo(start + length);
    const std::size_t end = std::min(start + length, text_.Size());
    start = std::min(start, end);
    text_.EndTypingRun();
    pendingLead_ = -1;
    anchor_ = start;
    cursor_ = end;
    EnsureCursorVisible();
    cursor_ = start;
    EnsureCursorVisible();
    cursor_ = end;
    Repaint();
}
