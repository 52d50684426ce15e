// Scrolling by rows over pieces that wrap into different numbers of rows.
#include "RowScroll.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Line n (from 0) shows as n % 3 + 1 rows: 1, 2, 3, 1, 2, 3, ...
int RowsOf(const OutputText::Piece& piece) {
    return static_cast<int>(piece.Number % 3) + 1;
}

void TenLines(OutputText& model) {
    std::string text;
    for (int line = 0; line < 10; ++line)
        text += "line " + std::to_string(line) + "\n";
    model.SetBytes(std::move(text));
}

TEST(RowScrollTest, MovesByRowsAcrossWrappedPiecesAndStopsAtBothEnds) {
    // 10 lines and the empty one after the last break: 11 pieces, 1+2+3+1+2+3+1+2+3+1+2 rows.
    struct Case {
        std::size_t FromPiece;
        int FromRow;
        int Rows;
        std::size_t ToPiece;
        int ToRow;
    };
    for (const Case& c : {
             Case{0, 0, 1, 1, 0},     // the next piece
             Case{1, 0, 1, 1, 1},     // within a wrapped piece
             Case{0, 0, 6, 3, 0},     // 1 + 2 + 3 rows
             Case{0, 0, 1000, 10, 1}, // the last row of the last piece
             Case{3, 0, -1, 2, 2},    // the last row of the piece above
             Case{2, 1, -4, 0, 0},    // up across two pieces to the first row
             Case{5, 2, -1000, 0, 0}, // the first row
             Case{4, 1, 0, 4, 1},     // nothing to move
         }) {
        OutputText model;
        TenLines(model);
        model.IndexAll();
        TopRow top{model.Numbered(c.FromPiece), c.FromRow};
        ScrollByRows(model, top, c.Rows, 1, RowsOf);
        EXPECT_EQ(top.Piece.Number, c.ToPiece) << c.FromPiece << " by " << c.Rows;
        EXPECT_EQ(top.Row, c.ToRow) << c.FromPiece << " by " << c.Rows;
        EXPECT_EQ(top.Piece.Start, model.Numbered(c.ToPiece).Start);
    }
}

TEST(RowScrollTest, ScrollingDownIndexesOnWhereTheIndexHasNotReached) {
    OutputText model;
    TenLines(model);
    TopRow top{model.Numbered(0), 0};
    // One byte a slice: every step past the last piece indexed takes the index further.
    ScrollByRows(model, top, 1000, 1, RowsOf);
    EXPECT_GT(top.Piece.Number, 0u);
    model.IndexAll();
    TopRow whole{model.Numbered(0), 0};
    ScrollByRows(model, whole, 1000, 1, RowsOf);
    EXPECT_EQ(whole.Piece.Number, 10u);
}

} // namespace
