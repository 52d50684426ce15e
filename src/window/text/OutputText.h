#pragma once
// The text of an output box, free of any toolkit: what a view shows and edits. The bytes
// are either handed over whole or read by offset from an output capture that may still
// grow; they stay where they are (in memory or in the capture's file), and edits are kept
// as pieces over them (TextPieces), so that the text may be far larger than memory would
// comfortably hold twice. Places in the text are byte offsets.
//
// The text is cut into pieces: each line, and within a long line every kMaxPieceBytes
// (moved back to the start of a UTF-8 sequence). A view lays out one piece at a time.
// The index of the pieces keeps one checkpoint (the first piece starting in the stretch,
// and its number) per kStretchBytes; the pieces within a stretch are found again by
// scanning it. The caller builds the index in slices (IndexOn with a budget of bytes), so
// that a large text shows at once; an edit renumbers the index beyond the edited lines
// instead of building it again. Every edit can be undone and redone, at any size.
#include "EditHistory.h"
#include "TextPieces.h"
#include "TextStyle.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DecodedOutput;
class OutputCapture;
class TextSnapshot;

class OutputText {
  public:
    static constexpr std::size_t kMaxPieceBytes = 1024;
    // Bytes between two checkpoints of the index.
    static constexpr std::size_t kStretchBytes = 64u << 10;
    // Bytes read from a capture at once: the index and a screen of pieces read few times.
    static constexpr std::size_t kReadBlock = 256u << 10;
    // A piece that runs to the end of the text has no next start (yet).
    static constexpr std::size_t kNoStart = SIZE_MAX;

    // A piece: the byte where it starts and its number from the text's start.
    struct Piece {
        std::size_t Start = 0;
        std::size_t Number = 0;
    };

    // A change of the text: `Removed` bytes at `At` were replaced by `Inserted` bytes.
    struct Change {
        std::size_t At = 0;
        std::size_t Removed = 0;
        std::size_t Inserted = 0;
    };

    OutputText();
    ~OutputText();
    OutputText(const OutputText&) = delete;
    OutputText& operator=(const OutputText&) = delete;

    // --- The source. Each of these forgets the index, the edits and their history. ---
    // Takes the text.
    void SetBytes(std::string&& bytes);
    // Shows what `capture` holds; Grow() takes in what arrives later.
    void SetCapture(std::shared_ptr<OutputCapture> capture);
    // Shows a stream as decoded so far (DecodedOutput.h): its committed text and its
    // unfinished line, the tail, with their styles; Grow() takes in what was decoded since.
    void SetDecoded(std::shared_ptr<DecodedOutput> decoded);
    // Holds nothing and lets go of the text or capture.
    void Clear();
    // Takes in the bytes that arrived in the capture since, or what was decoded since
    // (the committed text that grew and the tail as it now stands); returns whether
    // anything changed. An edited text no longer follows its capture.
    bool Grow();
    // Where the last Grow changed the text: bytes before it stayed as they were. Only a
    // decoded output's tail is replaced; a capture's text only grows.
    std::size_t GrewFrom() const { return grewFrom_; }

    // The text handed over by SetBytes (empty while a capture is shown), as it was before
    // any edit.
    const std::string& Bytes() const { return bytes_; }
    // The capture shown (edits are not written into it); for a decoded output, its
    // committed text.
    const std::shared_ptr<OutputCapture>& Capture() const { return capture_; }
    // The decoded output shown, if any.
    const std::shared_ptr<DecodedOutput>& Decoded() const { return decoded_; }
    // Whether the text was edited since it was handed over or its capture was shown.
    bool Edited() const { return text_.Edited(); }
    std::size_t Size() const { return size_; }

    // --- Reading ---
    // Copies the bytes [from, from + size) (within Size()).
    void Read(std::size_t from, std::size_t size, char* out) const;
    // The bytes [from, to), valid until the next read: where they lie when they lie in
    // one piece of memory, else read into the cache.
    const char* Fetch(std::size_t from, std::size_t to) const;
    // All the bytes, as one text.
    std::string ReadAll() const;
    // Whether the bytes are `text`, or what `capture` holds.
    bool Holds(const std::string& text) const;
    bool Holds(const OutputCapture& capture) const;
    // The text as it stands now, for reading from another thread (TextSnapshot.h).
    std::shared_ptr<TextSnapshot> Snapshot() const;
    // Memory the text holds besides its source: caches, pieces, index and history.
    std::size_t HeldBytes() const;

    // --- Pieces, by the byte where they start ---
    // Where the next piece starts; kNoStart when this one runs to the end.
    std::size_t NextStart(std::size_t start) const;
    // Where the piece ends, its line break included.
    std::size_t PieceEnd(std::size_t start) const;
    bool EndsLine(std::size_t start) const;
    bool StartsLine(std::size_t start) const;
    // The piece's bytes without its line break, valid until the next read.
    std::string_view PieceBytes(std::size_t start) const;

    // --- The index ---
    // Whether every piece is indexed.
    bool Complete() const { return complete_; }
    // The last piece found: all before it are indexed.
    Piece Last() const { return scan_; }
    std::size_t PieceCount() const { return scan_.Number + 1; }
    bool IsLast(const Piece& piece) const { return piece.Number + 1 >= PieceCount(); }
    Piece Next(const Piece& piece) const;
    Piece Previous(const Piece& piece) const;
    // The piece with that number, or the last one found.
    Piece Numbered(std::size_t number) const;
    // The piece holding `byte`, which the index has reached (a byte where a piece starts
    // belongs to that piece).
    Piece PieceAt(std::size_t byte) const;
    // Indexes on for about `budget` bytes, or to the end of the text.
    void IndexOn(std::size_t budget);
    // Indexes at least the pieces that start up to `byte`.
    void IndexTo(std::size_t byte);
    void IndexAll();

    // --- Styles: how stretches of the text are drawn (TextStyle.h) ---
    // The style runs of the text now held (byte ranges of it, in order, not overlapping).
    // A new source or an edit drops them: the text then draws in the box's own style.
    void SetStyles(std::vector<StyleRun> runs);
    bool HasStyles() const;
    // The runs that touch [from, to), clipped to it, into `out` (emptied first).
    void StylesIn(std::size_t from, std::size_t to, std::vector<StyleRun>& out) const;

    // --- Edits ---
    // Replaces `removed` bytes at `at` with `inserted`. Typing (typing = true) that goes
    // on where the last typing ended joins its undo step.
    void Replace(std::size_t at, std::size_t removed, std::string_view inserted,
                 bool typing = false);
    // The next typing edit starts an undo step of its own.
    void EndTypingRun() { history_.EndRun(); }
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // Undoes (or redoes) one step; says what changed, nothing when there was no step.
    std::optional<Change> Undo();
    std::optional<Change> Redo();
    // A piece the caller held before the last change (Replace, Undo or Redo), where it
    // is now: pieces before the changed lines stay, those after them move, and those
    // within them become the first piece that changed.
    Piece Relocate(const Piece& held) const;
    // Whether the held piece lay within the changed lines, so that Relocate made it the
    // first piece that changed (a row counted within it no longer means the same).
    bool Rescanned(const Piece& held) const;

  private:
    std::size_t OriginalSize() const;
    void ReadOriginal(std::size_t from, std::size_t size, char* out) const;
    const char* FetchOriginal(std::size_t from, std::size_t to) const;
    std::size_t LineStartFrom(std::size_t byte) const;
    void Restart();
    template <class Edit>
    void Apply(std::size_t at, std::size_t removed, std::size_t inserted, const Edit& edit);
    std::optional<Change> Step(bool undo);
    void Renumber(Piece first, Piece alike, std::size_t moved);
    void Reindex(Piece first);
    void ReplaceTail(std::size_t committed);

    std::string bytes_;
    std::shared_ptr<OutputCapture> capture_;
    // A decoded output shown: its committed text (capture_) up to committed_, then the
    // tail as it stood at the last Grow.
    std::shared_ptr<DecodedOutput> decoded_;
    std::size_t committed_ = 0;
    std::string tail_;
    std::vector<StyleRun> tailStyles_;
    std::size_t grewFrom_ = 0;
    std::vector<StyleRun> styles_;
    TextPieces text_; // pieces of bytes_ or capture_, and edits
    EditHistory history_;
    std::size_t size_ = 0;
    mutable std::string joined_; // a stretch of the text that spans several pieces
    mutable std::string cache_;  // bytes read from the capture, from cacheFrom_
    mutable std::size_t cacheFrom_ = 0;
    std::vector<Piece> checkpoints_{Piece{}}; // the first piece starting in each stretch
    Piece scan_;                              // the last piece found; all before it indexed
    bool complete_ = false;
    mutable std::vector<std::size_t> walked_; // the starts found by the last walk back
    // The last change, for Relocate: the first piece it rescanned, and the first piece
    // after it that stayed alike, before and after.
    Piece changedFirst_;
    Piece alikeBefore_;
    Piece alikeAfter_;
    bool alikeKnown_ = false;
};
