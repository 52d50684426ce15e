/*
 * Walks `top` one piece at a time, asking the view's `rowCount` for each piece it lands on and
 * carrying the rows left over into the next or previous piece.
 */
#include "RowScroll.h"

void ScrollByRows(OutputText& text, TopRow& top, int rows, std::size_t sliceBytes,
                  const std::function<int(const OutputText::Piece&)>& rowCount) {
    while (rows > 0) {
        const int count = rowCount(top.Piece);
        if (top.Row + rows < count) {
            top.Row += rows;
            return;
        }
        // The last piece may only be last because the index has not reached further yet; indexing
        // on first lets the loop go past it.
        if (text.IsLast(top.Piece) && !text.Complete())
            text.IndexOn(sliceBytes);
        if (text.IsLast(top.Piece)) {
            top.Row = count - 1;
            return;
        }
        rows -= count - top.Row;
        top.Piece = text.Next(top.Piece);
        top.Row = 0;
    }
    while (rows < 0) {
        if (top.Row + rows >= 0) {
            top.Row += rows;
            return;
        }
        if (top.Piece.Number == 0) {
            top.Row = 0;
            return;
        }
        // Going to the previous piece's last row uses up top.Row + 1 rows.
        rows += top.Row + 1;
        top.Piece = text.Previous(top.Piece);
        top.Row = rowCount(top.Piece) - 1;
    }
}
