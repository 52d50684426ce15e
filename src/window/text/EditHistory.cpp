/*
 * Keeps undo and redo stacks of steps, each holding an insertion length and the spans it removed.
 * Add merges typing into the last step when it continues at that step's end or backspaces within
 * it, and otherwise closes that step to joining. Undo and redo take a step off one stack, and the
 * caller pushes the opposite step onto the other. Every pushed step is closed to joining.
 */
#include "EditHistory.h"

#include <utility>

void EditHistory::Add(std::size_t at, std::vector<TextPieces::Span> removed, std::size_t inserted,
                      bool typing) {
    // Any new edit makes the undone steps unreachable.
    redo_.clear();
    if (typing && !undo_.empty() && undo_.back().Typing) {
        Step& last = undo_.back();
        const std::size_t end = last.At + last.Length;
        std::size_t removedSize = 0;
        for (const TextPieces::Span& span : removed)
            removedSize += span.Length;
        // Example: a typing step at 10 of length 3 ends at 13, and one more byte typed at 13 makes
        // it length 4.
        if (removedSize == 0 && at == end) {
            last.Length += inserted;
            return;
        }
        // Taking back some of what was just typed: the step simply put in less.
        if (inserted == 0 && at >= last.At && at + removedSize == end) {
            // BackSpace of one byte at 12 (12 + 1 = 13, the end) leaves length 2; a removal
            // reaching before At, or not ending at the end, becomes a step of its own.
            last.Length -= removedSize;
            return;
        }
    }
    // Whatever the new step is, the one before it can no longer be joined, so later typing never
    // reaches past it.
    if (!undo_.empty())
        undo_.back().Typing = false;
    undo_.push_back(Step{at, inserted, std::move(removed), typing});
}

void EditHistory::EndRun() {
    if (!undo_.empty())
        undo_.back().Typing = false;
}

void EditHistory::Clear() {
    undo_.clear();
    undo_.shrink_to_fit();
    redo_.clear();
    redo_.shrink_to_fit();
}

// Precondition: CanUndo(), since back() and pop_back() need a step (TakeRedo likewise needs
// CanRedo()).
EditHistory::Step EditHistory::TakeUndo() {
    Step step = std::move(undo_.back());
    undo_.pop_back();
    return step;
}

EditHistory::Step EditHistory::TakeRedo() {
    Step step = std::move(redo_.back());
    redo_.pop_back();
    return step;
}

void EditHistory::PushUndo(Step step) {
    step.Typing = false;
    undo_.push_back(std::move(step));
}

void EditHistory::PushRedo(Step step) {
    step.Typing = false;
    redo_.push_back(std::move(step));
}

// Counts capacities, not sizes, of both lists and of each step's span list; the bytes the spans
// name are not counted.
std::size_t EditHistory::HeldBytes() const {
    std::size_t held = (undo_.capacity() + redo_.capacity()) * sizeof(Step);
    for (const auto* steps : {&undo_, &redo_}) {
        for (const Step& step : *steps)
            held += step.Away.capacity() * sizeof(TextPieces::Span);
    }
    return held;
}
