#pragma once
// A find over the whole of an OutputText, run in slices so that the caller's event loop
// stays free: Continue(budget) searches on for about `budget` bytes and returns. The
// matches (their starts) and the lines that hold one (for a filtered view) grow as they
// are found; text that a growing capture adds later (OutputText::Grow) is searched on
// from where the search was. The text is read in blocks through OutputText::Fetch, each
// overlapping the one before by the pattern's length - 1, so memory stays bounded.
//
// Memory: 8 bytes a match and 16 a line that holds one, at most Size() / pattern length
// matches; besides that one block of the text's own read cache.
//
// After an edit of the text (Replace, Undo, Redo, a new source) the owner calls Restart();
// a text that shrank is not Done() and is searched again from the start anyway.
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

class TextSearch {
  public:
    static constexpr std::size_t kNone = SIZE_MAX;
    // The most read at once.
    static constexpr std::size_t kBlock = std::size_t(1) << 20;

    // A line that holds a match: the byte where it starts and its number from 1.
    struct Line {
        std::size_t Start = 0;
        std::size_t Number = 0;
    };

    explicit TextSearch(const OutputText& text) : text_(text) {}

    // Forgets the last search and looks for `pattern` from the start. Returns "" when the
    // pattern can be searched, else a short message for the user, and the search then
    // matches nothing. An empty pattern matches nothing and is no error.
    std::string SetPattern(const std::string& pattern, const SearchOptions& options);
    // Looks with any matcher (or none); `encoding` says where characters start.
    void SetMatcher(std::unique_ptr<TextMatcher> matcher, TextEncoding encoding);
    // Searches again from the start, as after an edit.
    void Restart();
    // Searches on for about `budget` bytes (at least one step), or to the text's end.
    void Continue(std::size_t budget);
    // Whether all the text holds now is searched.
    bool Done() const;
    // Where the search has come to: every match starting before it is found.
    std::size_t SearchedTo() const { return next_; }

    // Exact, however many.
    std::size_t Count() const { return starts_.size(); }
    // The first match starting at or after `byte`, wrapping to the first once the search
    // is done; nullopt when there is none (yet).
    std::optional<TextMatch> NextMatch(std::size_t byte) const;
    // The last match starting before `byte`, wrapping to the last once the search is
    // done; nullopt when there is none (yet).
    std::optional<TextMatch> PreviousMatch(std::size_t byte) const;
    // The matches that overlap the bytes [from, to), in order.
    std::vector<TextMatch> MatchesIn(std::size_t from, std::size_t to) const;
    // The lines that hold a match, in order.
    std::size_t LineCount() const { return lines_.size(); }
    Line LineAt(std::size_t index) const { return lines_[index]; }
    // Memory held besides the text's own.
    std::size_t HeldBytes() const;

  private:
    TextMatch MatchAt(std::size_t index) const;
    bool StartsCharacter(const char* block, std::size_t blockFrom, std::size_t at);
    void CountLines(const char* block, std::size_t blockFrom, std::size_t to);

    const OutputText& text_;
    std::unique_ptr<TextMatcher> matcher_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    std::vector<std::size_t> starts_;
    std::vector<Line> lines_;
    std::size_t searchedSize_ = 0; // the text's size when the search last went on
    std::size_t next_ = 0;         // the first byte a match may still start at
    std::size_t character_ = 0;    // a character's start at or just after next_ (code page 932)
    std::size_t lineCounted_ = 0;  // line breaks before it are counted
    Line line_{0, 1};              // the line lineCounted_ lies in
};
