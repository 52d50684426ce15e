/*
 * Shows a byte buffer as wrapped, read-only text without building a document. It splits the buffer
 * into pieces, one per line or part of a long line, recorded in starts_. The first screen's worth
 * is indexed at once and the rest by a zero-interval timer. The view's place is a top piece plus a
 * row within it. Each piece is laid out with QTextLayout only when it is painted, hit or scrolled
 * through. The scroll bar counts pieces, not rows. Selection is an anchor and a cursor, each a
 * piece and a UTF-16 unit within the piece's text. Edits go to EditRequested, if set.
 */
#include "LazyTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// As QPlainTextEdit: the document margin and the tab stops.
constexpr int kMargin = 4;
// QTextLayout takes the tab stop distance in pixels.
constexpr qreal kTabStop = 80;

// Orders positions by piece, then by unit within the piece.
bool Before(const TLazyTextView::Position& a, const TLazyTextView::Position& b) {
    return a.Piece < b.Piece || (a.Piece == b.Piece && a.Unit < b.Unit);
}

QString Decoded(const char* data, std::size_t size) {
    // Bytes that are not UTF-8 show as replacement characters; zero bytes are kept.
    return QString::fromUtf8(data, static_cast<qsizetype>(size));
}

} // namespace

TLazyTextView::TLazyTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    // Always shown, so a bar appearing cannot change the width rows wrap at.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Rows wrap at the viewport's width: nothing to scroll sideways.
    horizontalScrollBar()->setRange(0, 0);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // With interval 0 the timer fires whenever the event loop has no other events, and each
    // timeout indexes one slice.
    indexing_.setInterval(0);
    connect(&indexing_, &QTimer::timeout, this, [this] { IndexSlice(); });
}

TLazyTextView::~TLazyTextView() = default;

void TLazyTextView::SetBytes(std::string&& bytes) {
    bytes_ = std::move(bytes);
    // One start at 0: even an empty buffer has one empty piece.
    starts_.assign(1, 0);
    complete_ = false;
    // The first screen at once; the rest while the event loop runs.
    IndexOn(kSliceBytes / 16);
    if (!complete_)
        indexing_.start();
    topPiece_ = 0;
    topRow_ = 0;
    // Position{} is the start of the text, so the old selection cannot point into pieces that no
    // longer exist.
    anchor_ = cursor_ = Position{};
    SyncScrollBar();
    viewport()->update();
}

std::string TLazyTextView::TakeBytes() {
    std::string taken = std::move(bytes_);
    // A moved-from string is valid but unspecified; clear makes it surely empty for PieceText.
    bytes_.clear();
    indexing_.stop();
    starts_.assign(1, 0);
    // Marked complete so that no slice runs over the emptied buffer.
    complete_ = true;
    topPiece_ = 0;
    topRow_ = 0;
    anchor_ = cursor_ = Position{};
    SyncScrollBar();
    return taken;
}

// Pieces start after each LF and, within a long line, every kMaxPieceBytes (moved back
// to the start of a UTF-8 sequence). A text ending in LF has an empty last line, as the
// editor shows it. Scans on from the last start found for about `budget` bytes; while
// the scan is incomplete, the last start found is not yet a piece.
void TLazyTextView::IndexOn(std::size_t budget) {
    // Example: "ab\ncd" gives starts {0, 3}: the LF at 2 starts a piece at 3, and the rest holds
    // no LF and reaches the end. "ab\n" also gives {0, 3}; pos then equals size, which ends the
    // scan with an empty last piece.
    const char* text = bytes_.data();
    const std::size_t size = bytes_.size();
    const std::size_t begin = starts_.back();
    std::size_t pos = begin;
    while (!complete_) {
        // Reached when the last start is at the end, that is after a final LF or a cut.
        if (pos >= size) {
            complete_ = true;
            break;
        }
        const std::size_t limit = std::min(size - pos, kMaxPieceBytes);
        const void* found = std::memchr(text + pos, '\n', limit);
        std::size_t next;
        if (found) {
            next = static_cast<std::size_t>(static_cast<const char*>(found) - text) + 1;
        } else if (limit < size - pos) {
            next = pos + limit;
            // next < size here, so text[next] is a real byte. Up to three continuation bytes
            // (10xxxxxx) are stepped back over, so the cut falls before a lead byte and each piece
            // decodes whole.
            for (int back = 0; back < 3 && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80;
                 ++back)
                --next;
        } else {
            // The rest has no LF and fits one piece. That piece's start is already in starts_, and
            // it ends at the buffer's end.
            complete_ = true;
            break;
        }
        starts_.push_back(next);
        pos = next;
        // Checked after a whole piece, so a slice may run past `budget` by up to one piece.
        if (pos - begin >= budget)
            break;
    }
}

void TLazyTextView::IndexAll() {
    if (complete_)
        return;
    // Stopped first, so no timeout runs after the scan is complete.
    indexing_.stop();
    IndexOn(SIZE_MAX);
    SyncScrollBar();
}

void TLazyTextView::IndexSlice() {
    IndexOn(kSliceBytes);
    if (complete_)
        indexing_.stop();
    SyncScrollBar();
}

std::size_t TLazyTextView::PieceEnd(std::size_t piece) const {
    // The last piece, or the last start while indexing is incomplete, runs to the end of the
    // bytes.
    return piece + 1 < starts_.size() ? starts_[piece + 1] : bytes_.size();
}

bool TLazyTextView::EndsLine(std::size_t piece) const {
    const std::size_t end = PieceEnd(piece);
    // end > start keeps the empty last piece, whose end equals its start, from reading the byte
    // before it.
    return end > starts_[piece] && bytes_[end - 1] == '\n';
}

QString TLazyTextView::PieceText(std::size_t piece) const {
    const std::size_t start = starts_[piece];
    // The LF is left out, so a piece's text and its Position units hold no line break.
    const std::size_t end = PieceEnd(piece) - (EndsLine(piece) ? 1 : 0);
    return Decoded(bytes_.data() + start, end - start);
}

void TLazyTextView::LayOut(QTextLayout& layout) const {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(kTabStop);
    layout.setTextOption(option);
    layout.setFont(font());
    layout.setCacheEnabled(true);
    // The viewport's width less both margins, at least 1, so a narrow view still lays out.
    const qreal width = std::max(1, viewport()->width() - 2 * kMargin);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

int TLazyTextView::RowCount(std::size_t piece) const {
    QTextLayout layout(PieceText(piece));
    LayOut(layout);
    // A piece laid out with no line still counts as one row, as paintEvent gives it one line's
    // height.
    return std::max(1, layout.lineCount());
}

int TLazyTextView::VisibleRows() const {
    const int rowHeight = std::max(1, QFontMetrics(font()).lineSpacing());
    // Whole rows below the top margin, at least 1. Example: height 404 and spacing 16 give
    // (404−4)/16 = 25.
    return std::max(1, (viewport()->height() - kMargin) / rowHeight);
}

void TLazyTextView::ScrollRows(int rows) {
    while (rows > 0) {
        // Each call lays the piece out anew; no row counts are kept.
        const int count = RowCount(topPiece_);
        if (topRow_ + rows < count) {
            topRow_ += rows;
            break;
        }
        // Reaching the last known piece while indexing runs indexes one more slice, so scrolling
        // never waits for the timer.
        if (topPiece_ + 1 >= PieceCount() && !complete_)
            IndexSlice();
        if (topPiece_ + 1 >= PieceCount()) {
            // At the end the view stops on the last row of the last piece.
            topRow_ = count - 1;
            break;
        }
        // Example: at row 1 of a 3-row piece, scrolling 4 subtracts 3−1=2. That leaves 2, which
        // lands on row 2 of the next piece, 4 rows on.
        rows -= count - topRow_;
        ++topPiece_;
        topRow_ = 0;
    }
    while (rows < 0) {
        if (topRow_ + rows >= 0) {
            topRow_ += rows;
            break;
        }
        if (topPiece_ == 0) {
            topRow_ = 0;
            break;
        }
        // Stepping back past row 0 uses topRow_+1 rows and lands on the previous piece's last row.
        // From row 1, −3 becomes −1 there, one row above that last row.
        rows += topRow_ + 1;
        --topPiece_;
        topRow_ = RowCount(topPiece_) - 1;
    }
    SyncScrollBar();
    viewport()->update();
}

void TLazyTextView::ScrollToEnd() {
    IndexAll();
    topPiece_ = PieceCount() - 1;
    topRow_ = RowCount(topPiece_) - 1;
    // The last row is put at the top, then the view goes back VisibleRows−1 rows so that row ends
    // at the bottom.
    ScrollRows(1 - VisibleRows());
}

void TLazyTextView::SyncScrollBar() {
    // setValue below calls scrollContentsBy, and the flag keeps that call from moving the view to
    // the piece's first row.
    syncing_ = true;
    QScrollBar* bar = verticalScrollBar();
    // One bar step per piece, capped at INT_MAX. While indexing runs the range grows with each
    // slice.
    const int maximum = static_cast<int>(std::min<std::size_t>(PieceCount() - 1, INT_MAX));
    bar->setRange(0, maximum);
    bar->setPageStep(VisibleRows());
    bar->setSingleStep(1);
    bar->setValue(static_cast<int>(std::min<std::size_t>(topPiece_, INT_MAX)));
    syncing_ = false;
}

void TLazyTextView::scrollContentsBy(int, int) {
    if (syncing_)
        return;
    // The user moved the bar, so the view jumps to the first row of the piece the bar names.
    topPiece_ = static_cast<std::size_t>(verticalScrollBar()->value());
    topRow_ = 0;
    viewport()->update();
}

void TLazyTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes VisibleRows, the bar's page step.
    SyncScrollBar();
}

void TLazyTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Text));
    // The anchor may come after the cursor, so the ends are ordered before painting.
    const Position from = Before(anchor_, cursor_) ? anchor_ : cursor_;
    const Position to = Before(anchor_, cursor_) ? cursor_ : anchor_;
    qreal y = kMargin;
    for (std::size_t piece = topPiece_; piece < PieceCount() && y < viewport()->height(); ++piece) {
        QTextLayout layout(PieceText(piece));
        LayOut(layout);
        // The top piece's hidden rows, capped at its last row. A piece with no line gives −1,
        // which leaves top at 0.
        const int skipped = piece == topPiece_ ? std::min(topRow_, layout.lineCount() - 1) : 0;
        // The piece is drawn shifted up by the y of its first shown row.
        const qreal top = skipped > 0 ? layout.lineAt(skipped).y() : 0;
        QVector<QTextLayout::FormatRange> selections;
        if (HasSelection() && piece >= from.Piece && piece <= to.Piece) {
            QTextLayout::FormatRange range;
            range.start = piece == from.Piece ? from.Unit : 0;
            // The selection covers the line break after a piece that is not its last.
            const int end = piece == to.Piece ? to.Unit
                                              : static_cast<int>(layout.text().size()) +
                                                    (EndsLine(piece) ? 1 : 0);
            // Example: from unit 2 of "abcd", which ends in LF and is not the last piece, the
            // range is 2 to 5 and takes in the break.
            range.length = end - range.start;
            range.format.setBackground(colours.brush(QPalette::Highlight));
            range.format.setForeground(colours.brush(QPalette::HighlightedText));
            selections.push_back(range);
        }
        layout.draw(&painter, QPointF(kMargin, y - top), selections);
        y += layout.boundingRect().height() - top;
        if (layout.lineCount() == 0)
            y += QFontMetrics(font()).lineSpacing();
    }
}

// Walks the pieces as paintEvent does, so a point maps to the piece and unit drawn there.
TLazyTextView::Position TLazyTextView::PositionAt(QPoint point) const {
    qreal y = kMargin;
    for (std::size_t piece = topPiece_; piece < PieceCount(); ++piece) {
        QTextLayout layout(PieceText(piece));
        LayOut(layout);
        const int first = piece == topPiece_ ? std::min(topRow_, layout.lineCount() - 1) : 0;
        const qreal top = first > 0 ? layout.lineAt(first).y() : 0;
        // max keeps the loop from asking for row −1 of a piece with no line.
        for (int row = std::max(first, 0); row < layout.lineCount(); ++row) {
            const QTextLine line = layout.lineAt(row);
            if (point.y() < y + line.y() - top + line.height())
                return {piece, line.xToCursor(point.x() - kMargin)};
        }
        y += layout.boundingRect().height() - top;
        if (layout.lineCount() == 0)
            y += QFontMetrics(font()).lineSpacing();
        // Below the last row shown: the end of that piece.
        if (y > viewport()->height())
            return {piece, static_cast<int>(layout.text().size())};
    }
    // Below the last piece: the end of the last piece.
    const std::size_t last = PieceCount() - 1;
    return {last, static_cast<int>(PieceText(last).size())};
}

bool TLazyTextView::HasSelection() const {
    return anchor_.Piece != cursor_.Piece || anchor_.Unit != cursor_.Unit;
}

void TLazyTextView::SelectAll() {
    IndexAll();
    anchor_ = Position{};
    const std::size_t last = PieceCount() - 1;
    // Indexed in full first, so the last piece is the text's real end.
    cursor_ = Position{last, static_cast<int>(PieceText(last).size())};
    viewport()->update();
}

QString TLazyTextView::SelectedText() const {
    const Position from = Before(anchor_, cursor_) ? anchor_ : cursor_;
    const Position to = Before(anchor_, cursor_) ? cursor_ : anchor_;
    const std::size_t last = PieceCount() - 1;
    // All selected: the whole buffer is decoded at once, with its line breaks. The per-piece path
    // below adds "\n" only after pieces that end in LF, so the pieces of a cut long line join with
    // nothing between them.
    if (from.Piece == 0 && from.Unit == 0 && to.Piece == last && to.Unit == PieceText(last).size())
        return Decoded(bytes_.data(), bytes_.size());
    QString text;
    for (std::size_t piece = from.Piece; piece <= to.Piece; ++piece) {
        const QString whole = PieceText(piece);
        const int start = piece == from.Piece ? from.Unit : 0;
        const int end = piece == to.Piece ? to.Unit : static_cast<int>(whole.size());
        text += whole.mid(start, end - start);
        if (piece != to.Piece && EndsLine(piece))
            text += u'\n';
    }
    return text;
}

void TLazyTextView::CopySelection() const {
    if (HasSelection())
        QGuiApplication::clipboard()->setText(SelectedText());
}

bool TLazyTextView::IsEditKey(const QKeyEvent& event) const {
    // Paste, cut, undo and redo would change the text, so they count as edits.
    if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut) ||
        event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo))
        return true;
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        break;
    }
    const QString text = event.text();
    // Ctrl alone makes a command, not a character; Ctrl with Alt is AltGr.
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool command = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    // Keys whose text is a control character, such as Tab's, are not edits.
    return !text.isEmpty() && !command && text.front().category() != QChar::Other_Control;
}

void TLazyTextView::keyPressEvent(QKeyEvent* event) {
    // Standard sequences are tested first, so Ctrl+C copies instead of reaching IsEditKey.
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        CopySelection();
    } else if (event->matches(QKeySequence::MoveToStartOfDocument)) {
        anchor_ = cursor_ = Position{};
        topPiece_ = 0;
        topRow_ = 0;
        SyncScrollBar();
        viewport()->update();
    } else if (event->matches(QKeySequence::MoveToEndOfDocument)) {
        // Indexed in full before the last piece is read.
        IndexAll();
        const std::size_t last = PieceCount() - 1;
        anchor_ = cursor_ = Position{last, static_cast<int>(PieceText(last).size())};
        ScrollToEnd();
    } else if (event->matches(QKeySequence::MoveToNextPage)) {
        ScrollRows(std::max(1, VisibleRows() - 1));
    } else if (event->matches(QKeySequence::MoveToPreviousPage)) {
        ScrollRows(-std::max(1, VisibleRows() - 1));
    } else if (event->matches(QKeySequence::MoveToNextLine)) {
        ScrollRows(1);
    } else if (event->matches(QKeySequence::MoveToPreviousLine)) {
        ScrollRows(-1);
    } else if (IsEditKey(*event) && EditRequested) {
        EditRequested(event);
    }
    // Every key ends here: passed on, it would reach the editor under the view.
    event->accept();
}

void TLazyTextView::inputMethodEvent(QInputMethodEvent* event) {
    // Composing or committed input is an edit; other input-method events go to the base class.
    if ((!event->commitString().isEmpty() || !event->preeditString().isEmpty()) && EditRequested) {
        EditRequested(event);
        return;
    }
    QAbstractScrollArea::inputMethodEvent(event);
}

void TLazyTextView::wheelEvent(QWheelEvent* event) {
    // 120 units per wheel notch. A trackpad's smaller deltas give 0 steps and are ignored, so they
    // go to the parent.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        event->ignore();
        return;
    }
    // Example: one notch back with Qt's default of 3 lines scrolls up 3 rows.
    ScrollRows(-steps * QApplication::wheelScrollLines());
    event->accept();
}

// Mouse events, menus and drops all end in the view, which shows a text that the editor
// under it does not hold.
void TLazyTextView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    cursor_ = PositionAt(event->position().toPoint());
    // Shift keeps the anchor, so the click extends the selection.
    if (!(event->modifiers() & Qt::ShiftModifier))
        anchor_ = cursor_;
    viewport()->update();
}

void TLazyTextView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void TLazyTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void TLazyTextView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

void TLazyTextView::dragEnterEvent(QDragEnterEvent* event) {
    event->acceptProposedAction();
}

void TLazyTextView::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

// Dropping text is an edit.
void TLazyTextView::dropEvent(QDropEvent* event) {
    if (EditRequested)
        EditRequested(event);
    else
        event->ignore();
}

void TLazyTextView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // Only a drag with the left button moves the cursor; the anchor stays, and the selection
    // follows the mouse.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    cursor_ = PositionAt(event->position().toPoint());
    viewport()->update();
}
