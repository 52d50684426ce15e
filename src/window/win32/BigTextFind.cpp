// The large-text view and a find: its matches highlighted, a match selected and shown.
#include "BigTextView.h"

#include <algorithm>

void BigTextView::SetMatchSource(MatchSource source) {
    matches_ = std::move(source);
    Repaint();
}

// The end first, then the start, so that a match taller than the view shows its start.
void BigTextView::SelectRange(std::size_t start, std::size_t length) {
    const std::size_t end = std::min(start + length, text_.Size());
    if (!text_.Complete() && text_.Last().Start < end && end - text_.Last().Start > kSliceBytes) {
        pendingRange_ = std::make_pair(start, length);
        StartIndexing();
        return;
    }
    pendingRange_.reset();
    text_.IndexTo(end);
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

std::size_t BigTextView::SelectionStart() const {
    return pendingRange_ ? pendingRange_->first : std::min(anchor_, cursor_);
}

// Called after each slice of indexing: a range waiting for the index is selected now.
void BigTextView::SelectPendingRange() {
    if (!pendingRange_)
        return;
    const auto [start, length] = *pendingRange_;
    if (text_.Complete() || text_.Last().Start >= std::min(start + length, text_.Size()))
        SelectRange(start, length);
}
