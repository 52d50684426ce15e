#pragma once
// A regular expression (Perl syntax) over the bytes of one line at a time, with
// Boost.Regex's non-recursive matcher, which is bounded: a pattern that would take
// practically forever on a text (catastrophic backtracking) throws instead, and the
// search stops with a message.
//
// What a user sees:
// - A match lies within one line: the line break is never part of it; ^ and $ match at
//   the start and end of every line, $ also before the CR of a CR LF.
// - An empty match (^, a*) is no match: a find that selects nothing is of no use.
// - "." and a character outside [ ] stand for a whole character (UTF-8 or code page 932),
//   so "あ+" repeats the character and "." never stops halfway through one. Inside [ ]
//   only ASCII characters are allowed: a set of bytes cannot hold a multi-byte character.
// - A line longer than a block (256 KiB) is searched in windows that overlap by 64 KiB: a
//   match longer than that which crosses a window's end may be cut or missed there.
// - Without case, only ASCII letters fold.
#include "TextMatcher.h"

#include <memory>
#include <string>

class RegexMatcher : public TextMatcher {
  public:
    // How far windows over a line longer than a block overlap.
    static constexpr std::size_t kOverlap = std::size_t(64) << 10;

    ~RegexMatcher() override;
    // The matcher, or nullptr and `error` a short message for the user.
    static std::unique_ptr<RegexMatcher> Make(const std::string& pattern, bool caseSensitive,
                                              TextEncoding encoding, std::string& error);
    // Throws std::runtime_error when the pattern is too complex for the text.
    std::optional<FoundMatch> Find(const TextBlock& block, std::size_t from,
                                   std::size_t& resume) const override;
    bool WithinLines() const override { return true; }

  private:
    struct Compiled;
    explicit RegexMatcher(std::unique_ptr<Compiled> compiled);
    std::optional<FoundMatch> Search(const char* begin, const char* from, const char* end,
                                     bool hasPrevious, bool lineEnds) const;

    std::unique_ptr<Compiled> compiled_;
    std::string firstBytes_; // a match starts with one of them; empty when not known
};

// The bytes that every match of `pattern` starts with, when it plainly starts with one
// ASCII character (after ^ or \b) and has no alternative at its top: "error" gives "e", or
// "eE" without case. Empty when not known.
std::string FirstBytes(const std::string& pattern, bool caseSensitive);

// The pattern in the engine's terms for bytes: multi-byte characters as groups of bytes,
// "." as one whole character; empty and `error` set when it cannot be translated.
std::string TranslatePattern(const std::string& pattern, TextEncoding encoding, std::string& error);
