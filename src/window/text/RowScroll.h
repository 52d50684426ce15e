#pragma once
// Scrolling a view of an OutputText by rows. A piece shows as one row or, wrapped, as
// several; how many is the view's business (its font and width), so the view counts them.
#include "OutputText.h"

#include <cstddef>
#include <functional>

// The view's top: the piece shown first, and the row of it at the top edge.
struct TopRow {
    OutputText::Piece Piece;
    int Row = 0;
};

// Moves `top` by `rows` rows, down when positive. It stops at the text's first row and at
// the last row of the last piece indexed; where the index has not yet reached past the last
// piece, it indexes on by `sliceBytes` first, so scrolling down reaches text the index is
// still coming to.
void ScrollByRows(OutputText& text, TopRow& top, int rows, std::size_t sliceBytes,
                  const std::function<int(const OutputText::Piece&)>& rowCount);
