#pragma once
// What a find looks for in a block of bytes: a literal, or a regular expression (a match
// of which lies within one line). The search reads the text in blocks and asks its
// matcher for one match after another.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// How the text's characters are made of bytes: a match starts only where a character does.
// UTF-8 (Linux) or code page 932 (Windows), a parameter so that both are checked anywhere.
enum class TextEncoding { Utf8, Cp932 };

// A match within a block: where it starts (from the block's first byte) and its length.
struct FoundMatch {
    std::size_t Start = 0;
    std::size_t Length = 0;
};

// A block of the text handed to a matcher.
struct TextBlock {
    const char* Data = nullptr;
    std::size_t Size = 0;
    bool HasPrevious = false; // Data[-1] is the byte before the block, for ^ and \b
    bool TextEnd = false;     // the block ends where the text ends (for now)
    bool Widest = false;      // the block is as large as blocks get
    std::size_t LinesEnd = 0; // just after its last line break (0 when none; for WithinLines)
};

class TextMatcher {
  public:
    virtual ~TextMatcher() = default;
    // The first match starting at or after `from` (within the block), else nullopt and
    // `resume`: every match starting before that offset is found, the next block starts
    // there. A `resume` of `from` (or less) when the block started at `from` asks for a
    // larger block.
    virtual std::optional<FoundMatch> Find(const TextBlock& block, std::size_t from,
                                           std::size_t& resume) const = 0;
    // Whether a match lies within a line: then the matches in an unterminated last line
    // are found again when that line grows.
    virtual bool WithinLines() const = 0;
};

// A literal over bytes. Without case only the ASCII letters A-Z/a-z fold: not the
// full-width letters of code page 932 nor any other non-ASCII letter. In code page 932 a
// trail byte of the pattern is compared as it is (0x83 0x41 is a character, not "A").
class LiteralMatcher : public TextMatcher {
  public:
    // `pattern` is not empty.
    LiteralMatcher(std::string pattern, bool caseSensitive, TextEncoding encoding);
    std::optional<FoundMatch> Find(const TextBlock& block, std::size_t from,
                                   std::size_t& resume) const override;
    bool WithinLines() const override { return false; }
    // The first match at or after `from` that lies wholly within [data, data + size), or
    // SIZE_MAX.
    std::size_t FindIn(const char* data, std::size_t size, std::size_t from) const;

  private:
    bool SameAt(const char* data, std::size_t at) const;

    std::string pattern_; // folded where it folds
    std::string exact_;   // 1 where a pattern byte is compared unfolded
    bool caseSensitive_;
    unsigned char fold_[256];
    std::size_t shift_[256]; // how far a window may move, by its last byte (Horspool)
};

// Whether `value` starts a two-byte character in code page 932.
inline bool IsCp932Lead(unsigned char value) {
    return (value >= 0x81 && value <= 0x9F) || (value >= 0xE0 && value <= 0xFC);
}
