#pragma once
// What a find looks for in a block of bytes. A literal is matched here; a matcher for
// regular expressions plugs in behind the same interface.
#include <cstddef>
#include <cstdint>
#include <string>

// How the text's characters are made of bytes: a match starts only where a character does.
// UTF-8 (Linux) or code page 932 (Windows), a parameter so that both are checked anywhere.
enum class TextEncoding { Utf8, Cp932 };

class TextMatcher {
  public:
    static constexpr std::size_t kNone = SIZE_MAX;
    virtual ~TextMatcher() = default;
    // The first match at or after `from` that lies wholly within [data, data + size), or
    // kNone.
    virtual std::size_t Find(const char* data, std::size_t size, std::size_t from) const = 0;
    // The length of every match; blocks read one after another overlap by this - 1 bytes.
    virtual std::size_t Length() const = 0;
};

// A literal over bytes. Without case only the ASCII letters A-Z/a-z fold: not the
// full-width letters of code page 932 nor any other non-ASCII letter. In code page 932 a
// trail byte of the pattern is compared as it is (0x83 0x41 is a character, not "A").
class LiteralMatcher : public TextMatcher {
  public:
    // `pattern` is not empty.
    LiteralMatcher(std::string pattern, bool caseSensitive, TextEncoding encoding);
    std::size_t Find(const char* data, std::size_t size, std::size_t from) const override;
    std::size_t Length() const override { return pattern_.size(); }

  private:
    bool SameAt(const char* data, std::size_t at) const;

    std::string pattern_; // folded where it folds
    std::string exact_;   // 1 where a pattern byte is compared unfolded
    bool caseSensitive_;
    unsigned char fold_[256];
    std::size_t shift_[256]; // how far a window may move, by its last byte (Horspool)
};

// Whether `byte` starts a two-byte character in code page 932.
inline bool IsCp932Lead(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
