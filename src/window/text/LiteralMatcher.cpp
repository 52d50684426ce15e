/*
 * Finds a fixed byte string in a block of text, with or without ASCII case folding. The
 * constructor marks both bytes of each code page 932 double-byte character as exact, so that a
 * trail byte in the A–Z range is never folded. It then folds the rest of the pattern and builds a
 * bad-character shift table. Case-sensitive searches go to string_view::find; the others test each
 * window and move on by the shift of the window's last byte.
 */
#include "TextMatcher.h"

#include <string_view>

namespace {

unsigned char FoldAscii(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

} // namespace

LiteralMatcher::LiteralMatcher(std::string pattern, bool caseSensitive, TextEncoding encoding)
    : pattern_(std::move(pattern)), exact_(pattern_.size(), '\0'), caseSensitive_(caseSensitive) {
    for (std::size_t i = 0; i < pattern_.size(); ++i) {
        const auto byte = static_cast<unsigned char>(pattern_[i]);
        // A lead byte with no byte after it in the pattern stays foldable.
        if (encoding == TextEncoding::Cp932 && IsCp932Lead(byte) && i + 1 < pattern_.size()) {
            exact_[i] = exact_[i + 1] = 1;
            ++i;
        }
    }
    // fold_ is the identity when the search is case-sensitive, so the pattern is then left as
    // given.
    for (unsigned byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        fold_[byte] = caseSensitive_ ? b : FoldAscii(b);
    }
    const std::size_t length = pattern_.size();
    for (std::size_t i = 0; i < length; ++i) {
        if (!exact_[i])
            pattern_[i] = static_cast<char>(fold_[static_cast<unsigned char>(pattern_[i])]);
    }
    // Each byte shifts by its distance from its rightmost place among the first length - 1 bytes
    // to the end, others by length: for "abca", a 3, b 2, c 1, the rest 4.
    for (std::size_t& shift : shift_)
        shift = length;
    for (std::size_t i = 0; i + 1 < length; ++i) {
        const auto byte = static_cast<unsigned char>(pattern_[i]);
        shift_[byte] = length - 1 - i;
        // The text's last byte is looked up unfolded, so a folded letter's upper-case form needs
        // the same shift.
        if (!exact_[i] && !caseSensitive_ && byte >= 'a' && byte <= 'z')
            shift_[byte - 'a' + 'A'] = length - 1 - i;
    }
}

// Precondition: at + pattern length is within the data.
bool LiteralMatcher::SameAt(const char* data, std::size_t at) const {
    for (std::size_t i = 0; i < pattern_.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data[at + i]);
        if ((exact_[i] ? byte : fold_[byte]) != static_cast<unsigned char>(pattern_[i]))
            return false;
    }
    return true;
}

std::optional<FoundMatch> LiteralMatcher::Find(const TextBlock& block, std::size_t from,
                                               std::size_t& resume) const {
    const std::size_t at = FindIn(block.Data, block.Size, from);
    if (at != SIZE_MAX)
        return FoundMatch{at, pattern_.size()};
    // A match may still start in the last length - 1 bytes, once more bytes follow.
    resume = block.Size >= pattern_.size() ? block.Size - pattern_.size() + 1 : 0;
    return std::nullopt;
}

std::size_t LiteralMatcher::FindIn(const char* data, std::size_t size, std::size_t from) const {
    constexpr std::size_t kNone = SIZE_MAX;
    const std::size_t length = pattern_.size();
    // An empty pattern matches at `from` on either path.
    if (from >= size || size - from < length)
        return kNone;
    if (caseSensitive_) {
        // memchr on the first byte and memcmp, as the library does it.
        const std::size_t at = std::string_view(data, size).find(pattern_, from);
        return at == std::string_view::npos ? kNone : at;
    }
    // Each shift is at least 1, so the loop always moves on.
    for (std::size_t at = from; at + length <= size;) {
        const auto last = static_cast<unsigned char>(data[at + length - 1]);
        if (SameAt(data, at))
            return at;
        at += shift_[last];
    }
    return kNone;
}
