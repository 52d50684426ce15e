/*
 * Walks UTF-8 bytes one sequence at a time, counting a valid sequence of up to three bytes as one
 * UTF-16 unit, a four-byte one as two, and each byte that starts no valid sequence as one unit.
 * Both functions run the same walk; one stops at a unit count and the other at a byte count.
 */
#include "Utf8Units.h"

namespace {

bool Continues(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return byte >= low && byte <= high;
}

// The length of the valid sequence at `text`, or 0 when its first byte starts none: no
// overlong forms, no surrogates, nothing beyond U+10FFFF.
std::size_t SequenceLength(const unsigned char* text, std::size_t rest) {
    const unsigned char lead = text[0];
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 needs a second byte of at least A0, which rules out overlong forms; ED stops at 9F,
        // which rules out surrogates.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // From F0 only 90 and up, and for F4 only up to 8F, so that nothing lies beyond U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the buffer counts as invalid, so its lead byte gives a
    // single replacement unit.
    if (rest < length || !Continues(text[1], low, high))
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!Continues(text[i]))
            return 0;
    }
    return length;
}

} // namespace

std::size_t BytesForUnits(const char* bytes, std::size_t size, std::size_t units) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t at = 0;
    for (std::size_t done = 0; done < units && at < size;) {
        const std::size_t length = SequenceLength(text + at, size - at);
        at += length == 0 ? 1 : length;
        // With units 1 over F0 9F 98 80, a single pass sets at to 4 and done to 2, so a place
        // inside the pair moves to its end.
        done += length == 4 ? 2 : 1;
    }
    return at;
}

std::size_t UnitsForBytes(const char* bytes, std::size_t size, std::size_t count) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t units = 0;
    // For count 2 over those bytes, the first pass takes all four bytes and counts 2 units.
    for (std::size_t at = 0; at < count && at < size;) {
        const std::size_t length = SequenceLength(text + at, size - at);
        at += length == 0 ? 1 : length;
        units += length == 4 ? 2 : 1;
    }
    return units;
}
