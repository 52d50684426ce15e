#pragma once
// The edits of a text, to undo and redo. A step keeps where it changed the text and, as
// spans (TextPieces), the bytes it took away: never a copy of them, so that a step costs
// a few spans whatever it removed, and the history grows with the edits, not the text.
#include "TextPieces.h"

#include <cstddef>
#include <vector>

class EditHistory {
  public:
    struct Step {
        std::size_t At = 0;
        std::size_t Length = 0;             // the bytes at At that the step put in
        std::vector<TextPieces::Span> Away; // the bytes they replaced
        bool Typing = false;                // later typing may still join it
    };

    // An edit that replaced the bytes `removed` at `at` with `inserted` bytes; forgets
    // what was undone. Typing that goes on where the last typing ended, and BackSpace or
    // Delete within what was just typed, join that step.
    void Add(std::size_t at, std::vector<TextPieces::Span> removed, std::size_t inserted,
             bool typing);
    // The next edit starts a step of its own (the cursor moved, say).
    void EndRun();
    void Clear();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The step to undo (or redo), taken off its list; once applied, the caller hands the
    // opposite step to the other list.
    Step TakeUndo();
    Step TakeRedo();
    void PushUndo(Step step);
    void PushRedo(Step step);

    std::size_t HeldBytes() const;

  private:
    std::vector<Step> undo_; // the latest last
    std::vector<Step> redo_;
};
