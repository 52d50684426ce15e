#pragma once
// Reads an OutputText in blocks from a place on and hands out one match after another:
// the find's forward search, and the search again from a kept match that finds the ones
// between kept matches (the same blocks' rules, so the same matches).
#include "TextMatcher.h"

#include <cstddef>
#include <optional>

class OutputText;

class MatchScanner {
  public:
    // Where a scan is: matches starting before Next are found; Character is a character's
    // start at or just after it (code page 932 is walked from a known start).
    struct Position {
        std::size_t Next = 0;
        std::size_t Character = 0;
    };
    // Told of the bytes the scan passes, while they are at hand.
    class Observer {
      public:
        virtual ~Observer() = default;
        // The bytes up to `to` are passed; block[0] is the text's byte blockFrom.
        virtual void Passed(const char* block, std::size_t blockFrom, std::size_t to) = 0;
        // The scan reaches the text's unterminated last line (whose matches may change when
        // it grows), at `where`.
        virtual void TailStarts(Position where) = 0;
    };

    // The most read at once.
    static constexpr std::size_t kBlock = std::size_t(256) << 10;

    // Scans the text's first `end` bytes from `from`, in blocks of up to `blockSize`.
    MatchScanner(const OutputText& text, const TextMatcher& matcher, TextEncoding encoding,
                 Position from, std::size_t end, std::size_t blockSize,
                 Observer* observer = nullptr);
    // The next match (its start in the text), or nullopt once the text is searched to its
    // end (AtEnd) or a block was read with no `budget` left; each block read counts
    // against `budget`.
    std::optional<FoundMatch> Next(std::size_t& budget);
    Position Where() const { return {next_, character_}; }
    bool AtEnd() const { return atEnd_; }

  private:
    void Read(std::size_t& budget);
    bool StartsCharacter(std::size_t at);
    void ReachTail();

    const OutputText& text_;
    const TextMatcher& matcher_;
    TextEncoding encoding_;
    std::size_t end_;
    std::size_t blockSize_;
    Observer* observer_;
    std::size_t next_;
    std::size_t character_;
    TextBlock block_;
    std::size_t blockFrom_ = 0;
    std::size_t growth_ = 1;      // blocks read larger while a line does not fit
    std::size_t tail_ = SIZE_MAX; // where the block's unterminated last line starts
    bool atEnd_ = false;
};
