#pragma once
// Decoding a stream in given pieces and what the box then shows: the committed text taken
// after every piece, followed by the current line, with the style runs of both.
#include "TerminalDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct Shown {
    std::string Text;
    std::vector<StyleRun> Styles;
};

// Adds a run, joined to the last when they touch in one style: where the decoder commits
// (after each piece, a line cut at its longest) does not split what is shown.
inline void AddShownRun(std::vector<StyleRun>& runs, const StyleRun& run) {
    if (!runs.empty() && runs.back().End == run.Start && runs.back().Style == run.Style)
        runs.back().End = run.End;
    else
        runs.push_back(run);
}

// Feeds `pieces` one Append each, then Finish when `finish`. Checks on the way that the
// committed text's size is what CommittedSize() says.
inline Shown DecodePieces(const std::vector<std::string>& pieces, TerminalOptions options,
                          bool finish = true) {
    TerminalDecoder decoder(options);
    Shown shown;
    DecodedText committed; // taken into again and again, as a box would
    auto take = [&] {
        decoder.TakeCommitted(committed);
        shown.Text += committed.Text;
        for (const StyleRun& run : committed.Styles)
            AddShownRun(shown.Styles, run);
        EXPECT_EQ(shown.Text.size(), decoder.CommittedSize());
    };
    for (const std::string& piece : pieces) {
        decoder.Append(piece.data(), piece.size());
        take();
    }
    if (finish) {
        decoder.Finish();
        take();
        EXPECT_EQ(decoder.CurrentLine(), "");
    }
    const std::size_t lineStart = shown.Text.size();
    shown.Text += decoder.CurrentLine();
    for (StyleRun run : decoder.CurrentLineStyles()) {
        run.Start += lineStart;
        run.End += lineStart;
        AddShownRun(shown.Styles, run);
    }
    return shown;
}

inline Shown Decode(const std::string& bytes, TerminalOptions options = TerminalOptions(),
                    bool finish = true) {
    return DecodePieces({bytes}, options, finish);
}

// The same stream cut into pieces of `size` bytes.
inline std::vector<std::string> Pieces(const std::string& bytes, std::size_t size) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += size)
        pieces.push_back(bytes.substr(at, size));
    return pieces;
}

inline void PrintTo(const StyleRun& run, std::ostream* out) {
    *out << "[" << run.Start << "," << run.End << ")";
}
