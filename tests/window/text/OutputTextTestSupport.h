#pragma once
// The pieces a text should have, found the plain way, and a check of an OutputText's
// index against them.
#include "OutputText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The starts of the pieces of `text`: after each LF, and within a long line every
// kMaxPieceBytes, moved back to the start of a UTF-8 sequence (at most three bytes).
inline std::vector<std::size_t> PieceStarts(const std::string& text) {
    std::vector<std::size_t> starts{0};
    std::size_t start = 0;
    for (;;) {
        const std::size_t lineEnd = text.find('\n', start);
        const std::size_t limit = start + OutputText::kMaxPieceBytes;
        if (lineEnd != std::string::npos && lineEnd < limit) {
            start = lineEnd + 1;
        } else if (limit < text.size()) {
            std::size_t cut = limit;
            for (int back = 0; back < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80;
                 ++back)
                --cut;
            start = cut;
        } else {
            return starts; // the last piece runs to the end
        }
        starts.push_back(start);
    }
}

// Every piece of `model` (indexed whole by now) is where the plain way finds it: walked
// forwards and backwards, by number and by byte.
inline void ExpectIndexOf(const OutputText& model, const std::string& text) {
    const std::vector<std::size_t> starts = PieceStarts(text);
    ASSERT_TRUE(model.Complete());
    ASSERT_EQ(model.Size(), text.size());
    ASSERT_EQ(model.PieceCount(), starts.size());
    OutputText::Piece piece;
    for (std::size_t n = 0; n < starts.size(); ++n, piece = model.Next(piece)) {
        ASSERT_EQ(piece.Number, n);
        ASSERT_EQ(piece.Start, starts[n]) << "piece " << n;
    }
    piece = model.Last();
    for (std::size_t n = starts.size(); n-- > 0; piece = model.Previous(piece))
        ASSERT_EQ(piece.Start, starts[n]) << "piece " << n << " walking back";
    const std::size_t step = starts.size() / 50 + 1;
    for (std::size_t n = 0; n < starts.size(); n += step) {
        ASSERT_EQ(model.Numbered(n).Start, starts[n]) << "piece " << n;
        const std::size_t end = n + 1 < starts.size() ? starts[n + 1] : text.size();
        for (const std::size_t byte : {starts[n], (starts[n] + end) / 2}) {
            if (byte < end || byte == text.size()) {
                ASSERT_EQ(model.PieceAt(byte).Number, n) << "byte " << byte;
            }
        }
        const std::size_t pieceEnd = end > starts[n] && text[end - 1] == '\n' ? end - 1 : end;
        ASSERT_EQ(std::string(model.PieceBytes(starts[n])),
                  text.substr(starts[n], pieceEnd - starts[n]));
    }
}

// Lines of every length up to a few kMaxPieceBytes, with two- to four-byte characters
// falling on and around the cuts, and empty lines.
inline std::string MixedLines(std::size_t size, unsigned seed = 1) {
    static const char* const kUnits[] = {"a", "bc", "\xC3\xA9", "\xE3\x81\x82", "\xF0\x9F\x98\x80",
                                         " ", "\t"};
    std::string text;
    unsigned state = seed;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 8) & 0xFFFFu;
    };
    while (text.size() < size) {
        const std::size_t length = next() % 8 == 0 ? next() % 3000 : next() % 90;
        for (std::size_t i = 0; i < length; ++i)
            text += kUnits[next() % 7];
        text += '\n';
    }
    return text;
}
