// Edits of the output text, their undo and redo, and the index renumbered beyond the
// edited lines.
#include "OutputText.h"

#include <algorithm>
#include <iterator>
#include <utility>

void OutputText::Replace(std::size_t at, std::size_t removed, std::string_view inserted,
                         bool typing) {
    at = std::min(at, size_);
    removed = std::min(removed, size_ - at);
    if (removed == 0 && inserted.empty())
        return;
    history_.Add(at, text_.SpansOf(at, removed), inserted.size(), typing);
    Apply(at, removed, inserted.size(), [&] { text_.Replace(at, removed, inserted); });
}

std::optional<OutputText::Change> OutputText::Undo() {
    return Step(true);
}

std::optional<OutputText::Change> OutputText::Redo() {
    return Step(false);
}

// A step puts back the bytes it keeps and keeps those it takes away, for the way back.
std::optional<OutputText::Change> OutputText::Step(bool undo) {
    if (undo ? !history_.CanUndo() : !history_.CanRedo())
        return std::nullopt;
    EditHistory::Step step = undo ? history_.TakeUndo() : history_.TakeRedo();
    std::size_t restored = 0;
    for (const TextPieces::Span& span : step.Away)
        restored += span.Length;
    const Change change{step.At, step.Length, restored};
    std::vector<TextPieces::Span> away = text_.SpansOf(step.At, step.Length);
    Apply(step.At, step.Length, restored, [&] { text_.Replace(step.At, step.Length, step.Away); });
    EditHistory::Step back{change.At, restored, std::move(away), false};
    if (undo)
        history_.PushRedo(std::move(back));
    else
        history_.PushUndo(std::move(back));
    return change;
}

// Changes the text by `edit` (`removed` bytes at `at` become `inserted` bytes) and brings
// the index up to date: pieces before the edited lines keep their places, those after
// them move by what the edit added or removed.
template <class Edit>
void OutputText::Apply(std::size_t at, std::size_t removed, std::size_t inserted,
                       const Edit& edit) {
    styles_.clear(); // the runs name bytes of the text as it was handed over
    IndexTo(at);
    // The first piece whose start no edited byte can move: a line's start, or a piece far
    // enough before the edit (a long line is cut by looking a few bytes ahead).
    Piece first = PieceAt(at);
    while (first.Number > 0 && !StartsLine(first.Start) && first.Start + kMaxPieceBytes + 4 > at)
        first = Previous(first);
    // From the first line that starts after the removed bytes on, the pieces stay alike.
    const std::size_t resync = LineStartFrom(at + removed);
    const bool known = resync != kNoStart && resync <= scan_.Start;
    const Piece alike = known ? PieceAt(resync) : Piece{};
    edit();
    size_ = text_.Size();
    walked_.clear();
    changedFirst_ = first;
    alikeKnown_ = known;
    alikeBefore_ = alike;
    if (known)
        Renumber(first, alike, resync - removed + inserted);
    else
        Reindex(first);
}

OutputText::Piece OutputText::Relocate(const Piece& held) const {
    if (alikeKnown_ && held.Start >= alikeBefore_.Start)
        return Piece{held.Start - alikeBefore_.Start + alikeAfter_.Start,
                     held.Number - alikeBefore_.Number + alikeAfter_.Number};
    if (held.Start > changedFirst_.Start)
        return changedFirst_;
    return held;
}

bool OutputText::Rescanned(const Piece& held) const {
    return !(alikeKnown_ && held.Start >= alikeBefore_.Start) && held.Start > changedFirst_.Start;
}

// The index after an edit, from piece `first` on: the edited lines are scanned again and
// the pieces from `alike` on (numbered before the edit) now start at `moved`.
void OutputText::Renumber(Piece first, Piece alike, std::size_t moved) {
    auto after = std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), first.Start,
        [](std::size_t start, const Piece& checkpoint) { return start < checkpoint.Start; });
    std::vector<Piece> later;
    for (auto it = after; it != checkpoints_.end(); ++it) {
        if (it->Start >= alike.Start)
            later.push_back(*it);
    }
    checkpoints_.erase(after, checkpoints_.end());
    Piece piece = first;
    std::size_t nextCheckpoint = checkpoints_.back().Start + kStretchBytes;
    while (piece.Start < moved) {
        const std::size_t next = NextStart(piece.Start);
        if (next == kNoStart)
            break;
        piece = Piece{next, piece.Number + 1};
        if (piece.Start >= nextCheckpoint && piece.Start < moved) {
            checkpoints_.push_back(piece);
            nextCheckpoint = piece.Start + kStretchBytes;
        }
    }
    const auto renumbered = [&](const Piece& old) {
        return Piece{old.Start - alike.Start + piece.Start,
                     old.Number - alike.Number + piece.Number};
    };
    for (const Piece& checkpoint : later)
        checkpoints_.push_back(renumbered(checkpoint));
    // Relocate needs where `alike` went before the scan moves on.
    alikeAfter_ = piece;
    scan_ = renumbered(scan_);
}

// The index after an edit whose end it has not reached: built again from `first` on,
// as the caller drives it.
void OutputText::Reindex(Piece first) {
    auto after = std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), first.Start,
        [](std::size_t start, const Piece& checkpoint) { return start < checkpoint.Start; });
    checkpoints_.erase(after, checkpoints_.end());
    scan_ = first;
    complete_ = false;
    IndexOn(kReadBlock);
}
