// Drawing the large-text view's rows, its caret, and selecting with the mouse.
#include "BigTextView.h"

#include <algorithm>

namespace {

// Pixels between the client area's edge and the text, both on the left (x starts at kMargin) and
// on top (y starts at kMargin minus lift_). Paint, DrawRow, ByteAt and UpdateCaret all add it, so
// drawing, hit-testing and the caret stay in step.
constexpr int kMargin = 2;

// A bitmap to draw into, copied to the screen at once, so that the view never flickers.
class Backdrop {
  public:
    // The bitmap spans from the origin to area.right by area.bottom. It is at least 1 by 1, so a
    // zero-sized client area still gets a valid bitmap. old_ keeps what the memory DC held so that
    // it can be put back.
    Backdrop(HDC screen, const RECT& area)
        : screen_(screen), area_(area), dc_(CreateCompatibleDC(screen)),
          bitmap_(CreateCompatibleBitmap(screen, std::max(1, static_cast<int>(area.right)),
                                         std::max(1, static_cast<int>(area.bottom)))),
          old_(SelectObject(dc_, bitmap_)) {}
    // Runs when Paint's scope ends, so every drawing step has landed before the one blit. The old
    // object is selected back before the bitmap is deleted, because a bitmap still selected into a
    // DC cannot be deleted.
    ~Backdrop() {
        BitBlt(screen_, 0, 0, area_.right, area_.bottom, dc_, 0, 0, SRCCOPY);
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A copy would blit twice and delete the same handles twice.
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;
    HDC Dc() const { return dc_; }

  private:
    HDC screen_;
    RECT area_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Matches found show on a light yellow, as in most editors; the brush lives as long as
// the program.
HBRUSH MatchBrush() {
    // kMatchColour in BigTextStyles.cpp repeats these three values to choose a readable text
    // colour over the highlight, so the two must change together.
    static const HBRUSH brush = CreateSolidBrush(RGB(0xFF, 0xE8, 0x6E));
    return brush;
}

// The stock DC brush takes any colour without creating and deleting a brush; the DC keeps that
// brush colour afterwards.
void FillSolid(HDC dc, const RECT& area, Rgb colour) {
    SetDCBrushColor(dc, RGB(colour.Red, colour.Green, colour.Blue));
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

} // namespace

// The whole area is first filled with the view's own background, the face colour when read-only.
// With the transparent background mode, text draws only glyphs over the fills that DrawRow lays
// down first.
void BigTextView::Paint(HDC screen, const RECT& area) {
    Backdrop backdrop(screen, area);
    HDC dc = backdrop.Dc();
    FillSolid(dc, area, OwnColours().Background);
    HGDIOBJ oldFont =
        SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    const int height = widths_.LineHeight();
    // The rows that show, first, so that the matches in them are asked for once.
    struct Band {
        Shown Piece;
        std::size_t First;
    };
    std::vector<Band> bands;
    // This is a ceiling division over the height below the margin, plus the lift_ pixels scrolled
    // above it. For example, with a bottom of 100, lift_ of 0 and rows 16 high, (100 - 2 + 0 + 15)
    // / 16 = 7 rows, the seventh only partly in view.
    int rowsRoom = (static_cast<int>(area.bottom) - kMargin + lift_ + height - 1) / height;
    for (Piece piece = top_; rowsRoom > 0; piece = text_.Next(piece)) {
        Shown shown = Show(piece);
        // topRow_ is clamped to the top piece's last row, so a piece that has since got fewer rows
        // still starts on a row it has.
        const std::size_t first =
            piece.Number == top_.Number
                ? std::min<std::size_t>(static_cast<std::size_t>(topRow_), shown.Rows.size() - 1)
                : 0;
        // The last piece taken can overshoot and leave rowsRoom negative; the extra rows are cut
        // off at area.bottom when drawn.
        rowsRoom -= static_cast<int>(shown.Rows.size() - first);
        bands.push_back({std::move(shown), first});
        if (LastPiece(piece))
            break;
    }
    Marks marks;
    if (!bands.empty()) {
        const Shown& last = bands.back().Piece;
        const std::size_t from = bands.front().Piece.From;
        // The range reaches one byte past the last band's bytes.
        const std::size_t to = last.From + last.Bytes.size() + 1;
        if (matches_)
            marks.Matches = matches_(from, to);
        if (text_.HasStyles())
            text_.StylesIn(from, to, marks.Styles);
        if (linkSource_) {
            for (const Band& band : bands)
                AddLinksOf(band.Piece, marks.Links);
        }
    }
    // Starts lift_ pixels above the margin, so the top row can be partly scrolled out.
    int y = kMargin - lift_;
    for (const Band& band : bands) {
        for (std::size_t row = band.First; row < band.Piece.Rows.size() && y < area.bottom; ++row) {
            DrawRow(dc, band.Piece, row, y, marks);
            y += height;
        }
    }
    // The old font goes back before Backdrop's destructor blits and frees its DC.
    SelectObject(dc, oldFont);
}

// One row: the runs' own backgrounds, a find's matches on a light colour over them, the
// selected part on the highlight colour, the line break after the last row (when
// selected) as a blank; then the text in stretches that each draw in one style.
void BigTextView::DrawRow(HDC dc, const Shown& shown, std::size_t row, int y, const Marks& marks) {
    // The row's bytes run to the next row's start, or to the piece's end on its last row.
    const std::size_t rowStart = shown.Rows[row];
    const bool lastRow = row + 1 == shown.Rows.size();
    const std::size_t rowEnd = lastRow ? shown.Bytes.size() : shown.Rows[row + 1];
    const std::string_view bytes =
        std::string_view(shown.Bytes).substr(rowStart, rowEnd - rowStart);
    const std::size_t low = std::min(anchor_, cursor_);
    const std::size_t high = std::max(anchor_, cursor_);
    const std::size_t base = shown.From + rowStart;
    // Maps an absolute offset into 0 to the row's length. For example, with base 100 and a 20-byte
    // row, a selection from 90 to 110 becomes 0 to 10. A selection wholly outside the row
    // collapses to an empty range.
    const auto clampToRow = [&](std::size_t at) {
        return std::clamp(at, base, base + bytes.size()) - base;
    };
    const std::size_t selectFrom = clampToRow(low);
    const std::size_t selectTo = clampToRow(high);
    const int height = widths_.LineHeight();
    const auto xOf = [&](std::size_t at) { return kMargin + XOf(bytes, at, widths_); };

    const std::vector<RowStretch> stretches =
        RowStretches(base, bytes.size(), selectFrom, selectTo, marks);
    const BoxColours box = OwnColours();
    // The layers go in this order: backgrounds, then matches over them, then the selection over
    // both, then text last, so that no fill covers a glyph.
    for (const RowStretch& stretch : stretches) {
        const DrawnColours colours = ColoursToDraw(stretch.Style, box);
        if (!colours.OwnBackground)
            continue;
        const RECT fill = {xOf(stretch.From), y, xOf(stretch.To), y + height};
        FillSolid(dc, fill, colours.Background);
    }
    for (const TextMatch& match : marks.Matches) {
        const std::size_t from = clampToRow(match.Start);
        const std::size_t to = clampToRow(match.Start + match.Length);
        if (from >= to)
            continue;
        const RECT mark = {xOf(from), y, xOf(to), y + height};
        FillRect(dc, &mark, MatchBrush());
    }
    // The break lies just past the row's last byte; it is selected when the selection starts at or
    // before it and ends after it.
    const bool breakSelected =
        lastRow && shown.Breaks && low <= base + bytes.size() && high > base + bytes.size();
    if (selectFrom < selectTo || breakSelected) {
        const int left = xOf(selectFrom);
        int right = xOf(selectTo);
        // The break is shown as one space's width of highlight.
        if (breakSelected)
            right += widths_.Of(" ");
        const RECT band = {left, y, right, y + height};
        FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    for (const RowStretch& stretch : stretches) {
        const bool link = stretch.Link && !stretch.Selected;
        const TextStyle& style = stretch.Style;
        HFONT font = StyledFont(style.Bold, style.Italic, style.Underline || stretch.Link);
        // A styled font is selected only when it differs from font_. A non-null before makes
        // DrawStretch place each character by widths_, so the glyphs still line up with the x
        // positions that XOf computed.
        const HGDIOBJ before = font != font_ ? SelectObject(dc, font) : nullptr;
        SetTextColor(dc, StretchTextColour(stretch, ColoursToDraw(style, box), link));
        DrawStretch(dc, bytes, stretch.From, stretch.To, xOf(stretch.From), y, before != nullptr);
        if (before)
            SelectObject(dc, before);
    }
}

// The character boundary under `point`: below the last row shown or the text, the end
// of that piece.
std::size_t BigTextView::ByteAt(POINT point) {
    // Walks rows from the top exactly as Paint lays them out. A point above the first row, or left
    // of the margin, lands on that row's first place.
    RECT area = {};
    GetClientRect(window_, &area);
    const int height = widths_.LineHeight();
    int y = kMargin - lift_;
    for (Piece piece = top_;; piece = text_.Next(piece)) {
        const Shown shown = Show(piece);
        const std::size_t first =
            piece.Number == top_.Number
                ? std::min<std::size_t>(static_cast<std::size_t>(topRow_), shown.Rows.size() - 1)
                : 0;
        for (std::size_t row = first; row < shown.Rows.size(); ++row) {
            if (point.y < y + height) {
                const std::size_t rowEnd =
                    row + 1 == shown.Rows.size() ? shown.Bytes.size() : shown.Rows[row + 1];
                const std::string_view bytes =
                    std::string_view(shown.Bytes).substr(shown.Rows[row], rowEnd - shown.Rows[row]);
                const std::size_t at = ByteAtX(bytes, point.x - kMargin, widths_);
                // A wrapped row's end is the next row's start: the place before its last
                // character keeps the caret on this row.
                const bool wrapped = row + 1 < shown.Rows.size();
                return shown.From + shown.Rows[row] +
                       (wrapped && at == bytes.size() ? StepBack(bytes, at) : at);
            }
            y += height;
        }
        // When the walk passes the bottom of the view or the last piece without a hit, the point
        // falls on the end of that piece.
        if (y > area.bottom || LastPiece(piece))
            return shown.From + shown.Bytes.size();
    }
}

// The caret at the cursor when the cursor is in view and the text takes typing.
void BigTextView::UpdateCaret() {
    if (!focused_)
        return;
    // This point lies far outside the view. The caret stays there when the text is read-only or
    // the cursor is not in view, so it is shown but never seen.
    POINT place = {-1000, -1000};
    if (!readOnly_) {
        RECT area = {};
        GetClientRect(window_, &area);
        const int height = widths_.LineHeight();
        int y = kMargin - lift_;
        for (Piece piece = top_; y < area.bottom; piece = text_.Next(piece)) {
            const Shown shown = Show(piece);
            const int first = piece.Number == top_.Number
                                  ? std::min(topRow_, static_cast<int>(shown.Rows.size()) - 1)
                                  : 0;
            if (Holds(shown, cursor_)) {
                const int row = RowOf(shown, cursor_);
                // A cursor on a row of the top piece that is scrolled above topRow_ leaves the
                // caret off-screen.
                if (row >= first) {
                    const std::size_t rowStart = shown.Rows[static_cast<std::size_t>(row)];
                    place.x = kMargin + XOf(std::string_view(shown.Bytes).substr(rowStart),
                                            cursor_ - shown.From - rowStart, widths_);
                    place.y = y + (row - first) * height;
                }
                break;
            }
            // When the loop reaches the bottom of the view without finding the cursor's piece, the
            // caret stays off-screen.
            y += (static_cast<int>(shown.Rows.size()) - first) * height;
            if (LastPiece(piece))
                break;
        }
    }
    SetCaretPos(place.x, place.y);
    ShowCaret(window_);
}

// A double-click is handled like a single press. Capturing the mouse lets moves outside the window
// keep extending the selection until the button is released.
void BigTextView::OnMouse(UINT message, POINT point, WPARAM keys) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        SetFocus(window_);
        ::SetCapture(window_);
        selecting_ = true;
        text_.EndTypingRun();
        cursor_ = ByteAt(point);
        // With Shift held, the old anchor stays, so the click extends the selection.
        if (!(keys & MK_SHIFT))
            anchor_ = cursor_;
        Repaint();
    } else if (message == WM_MOUSEMOVE && selecting_) {
        // Dragging past the top or the bottom scrolls.
        RECT area = {};
        GetClientRect(window_, &area);
        // Each move message outside the view scrolls one row, so holding the mouse still past an
        // edge does not keep scrolling.
        if (point.y < 0)
            ScrollRows(-1);
        else if (point.y >= area.bottom)
            ScrollRows(1);
        cursor_ = ByteAt(point);
        Repaint();
    } else if (message == WM_LBUTTONUP && selecting_) {
        selecting_ = false;
        ReleaseCapture();
    }
}
