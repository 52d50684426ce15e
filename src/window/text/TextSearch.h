#pragma once
// A find over the whole of an OutputText, run in slices so that the caller's event loop
// stays free: Continue(budget) searches on for about `budget` bytes and returns (4 MiB a
// slice takes a few milliseconds, a regular expression that must be tried at every byte
// included: bench/README.md). The
// matches and the lines that hold one (for a filtered view) grow as they are found; text
// that a growing capture adds later (OutputText::Grow) is searched on from where the
// search was. The text is read in blocks through OutputText::Fetch (MatchScanner), so
// memory for the text stays bounded.
//
// A literal is matched over bytes, across line breaks too; a regular expression within
// one line (RegexMatcher says what else it means). The matches of a regular expression in
// the text's unterminated last line are found again when that line grows.
//
// Memory: the matches and the lines are kept in two lists within `maxHeldBytes` in all
// (16 bytes an item). Past that every second, fourth... item is kept (Checkpoints) and
// the others are found again by searching from the kept one before them: Count() stays
// exact and every match and line can still be reached, at the cost of a search over the
// text between two kept matches. LineAt remembers the last line it gave, so reading the
// lines in order costs little.
//
// After an edit of the text (Replace, Undo, Redo, a new source) the owner calls Restart();
// a text that shrank is not Done() and is searched again from the start anyway.
#include "Checkpoints.h"
#include "MatchScanner.h"
#include "TextMatcher.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class OutputText;

struct SearchOptions {
    bool CaseSensitive = false;
    bool RegularExpression = false;
    TextEncoding Encoding = TextEncoding::Utf8; // Cp932 on Windows
};

// A match: its number among all matches from 0, where it starts and its length in bytes.
struct TextMatch {
    std::size_t Index = 0;
    std::size_t Start = 0;
    std::size_t Length = 0;
};

class TextSearch : private MatchScanner::Observer {
  public:
    // The most read at once.
    static constexpr std::size_t kBlock = MatchScanner::kBlock;
    // Memory for matches and lines, whatever the text.
    static constexpr std::size_t kMaxHeldBytes = std::size_t(64) << 20;

    // A line that holds a match: the byte where it starts and its number from 1.
    struct Line {
        std::size_t Start = 0;
        std::size_t Number = 0;
    };

    explicit TextSearch(const OutputText& text, std::size_t maxHeldBytes = kMaxHeldBytes);

    // Forgets the last search and looks for `pattern` from the start. Returns "" when the
    // pattern can be searched, else a short message for the user, and the search then
    // matches nothing. An empty pattern matches nothing and is no error.
    std::string SetPattern(const std::string& pattern, const SearchOptions& options);
    // Looks with any matcher (or none); `encoding` says where characters start.
    void SetMatcher(std::unique_ptr<TextMatcher> matcher, TextEncoding encoding);
    // Searches again from the start, as after an edit.
    void Restart();
    // Searches on for about `budget` bytes (at least one block), or to the text's end.
    void Continue(std::size_t budget);
    // Whether all the text holds now is searched, or the search stopped (Error()).
    bool Done() const;
    // Why the search stopped before the end (a regular expression too complex for the
    // text), for the user; "" while all is well.
    const std::string& Error() const { return error_; }
    // Where the search has come to: every match starting before it is found.
    std::size_t SearchedTo() const { return next_; }

    // Exact, however many.
    std::size_t Count() const { return matches_.Count(); }
    // The first match starting at or after `byte`, wrapping to the first once the search
    // is done; nullopt when there is none (yet).
    std::optional<TextMatch> NextMatch(std::size_t byte) const;
    // The last match starting before `byte`, wrapping to the last once the search is
    // done; nullopt when there is none (yet).
    std::optional<TextMatch> PreviousMatch(std::size_t byte) const;
    // The matches that overlap the bytes [from, to), in order.
    std::vector<TextMatch> MatchesIn(std::size_t from, std::size_t to) const;
    // The lines that hold a match, in order.
    std::size_t LineCount() const { return lines_.Count(); }
    Line LineAt(std::size_t index) const;
    // Memory held besides the text's own.
    std::size_t HeldBytes() const;

  private:
    struct Kept {
        std::size_t Start = 0;
        std::size_t Length = 0;
    };
    // What the search had reached where the text's unterminated last line starts.
    struct Tail {
        MatchScanner::Position Where;
        std::size_t Matches = 0;
        std::size_t Lines = 0;
        std::size_t LastLineStart = 0;
        Line Current;
    };

    void Passed(const char* block, std::size_t blockFrom, std::size_t to) override;
    void TailStarts(MatchScanner::Position where) override;
    void Restore(const Tail& tail);
    // Calls `visit` with the matches from kept match `kept` on, in order, while it returns
    // true and matches remain.
    template <class Visit> void ScanFrom(std::size_t kept, Visit visit) const;
    // The kept match to scan from for a match starting at or after (or before) `byte`.
    std::size_t KeptAtOrBefore(std::size_t byte, bool orAt) const;
    std::optional<TextMatch> FirstFrom(std::size_t byte) const;
    Line LineAfter(const Line& line) const;

    const OutputText& text_;
    std::unique_ptr<TextMatcher> matcher_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    std::string error_;
    Checkpoints<Kept> matches_;
    Checkpoints<Line> lines_;
    std::size_t searchedSize_ = 0; // the text's size when the search last went on
    bool atEnd_ = false;           // searched to searchedSize_
    std::size_t next_ = 0;         // the first byte a match may still start at
    std::size_t character_ = 0;    // a character's start at or just after next_ (code page 932)
    std::size_t lineCounted_ = 0;  // line breaks before it are counted
    Line line_{0, 1};              // the line lineCounted_ lies in
    std::size_t lastLineStart_ = SIZE_MAX; // of the last line added
    std::optional<Tail> tail_;
    mutable std::optional<std::pair<std::size_t, Line>> lastLine_; // LineAt's last answer
};
