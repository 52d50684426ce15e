#include "LazyTextView.h"

#include "OutputCapture.h"
#include "RowScroll.h"
#include "Utf8Units.h"
#include "WindowLook.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// As the text boxes' editor: the document margin and the tab stops.
constexpr int kMargin = kTextBoxMargin;
constexpr qreal kTabStop = 80;
// The scroll bar's values are ints: beyond this many pieces each step covers several.
constexpr std::size_t kMaxScrollSteps = std::size_t(1) << 30;

bool Before(const TLazyTextView::Position& a, const TLazyTextView::Position& b) {
    return a.Piece < b.Piece || (a.Piece == b.Piece && a.Unit < b.Unit);
}

QString Decoded(const char* data, std::size_t size) {
    // Bytes that are not UTF-8 show as replacement characters; zero bytes are kept.
    return QString::fromUtf8(data, static_cast<qsizetype>(size));
}

} // namespace

TLazyTextView::TLazyTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Rows wrap at the viewport's width: nothing to scroll sideways.
    horizontalScrollBar()->setRange(0, 0);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    // The pointing hand over a link follows the mouse with no button held.
    viewport()->setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    indexing_.setInterval(0);
    connect(&indexing_, &QTimer::timeout, this, [this] { IndexSlice(); });
}

TLazyTextView::~TLazyTextView() = default;

void TLazyTextView::SetBytes(std::string&& bytes) {
    text_.SetBytes(std::move(bytes));
    Restart();
}

void TLazyTextView::SetCapture(std::shared_ptr<OutputCapture> capture) {
    text_.SetCapture(std::move(capture));
    Restart();
}

void TLazyTextView::SetDecoded(std::shared_ptr<DecodedOutput> decoded) {
    text_.SetDecoded(std::move(decoded));
    Restart();
}

void TLazyTextView::Clear() {
    SetCapture(nullptr);
}

// Shows the text from its start; the first screen is indexed at once, the rest while the
// event loop runs.
void TLazyTextView::Restart() {
    IndexSome();
    top_ = Piece{};
    topRow_ = 0;
    lift_ = 0;
    follow_ = false;
    shown_ = text_.Last();
    sinceShown_.start();
    anchor_ = cursor_ = Position{};
    pendingSelection_.reset();
    SyncScrollBar();
    viewport()->update();
    emit Changed();
}

void TLazyTextView::Grow() {
    // An edited text no longer follows its capture (which is finished by then).
    if (!text_.Capture() || text_.Edited())
        return;
    if (!text_.Grow())
        return;
    IndexSome();
    if (text_.Decoded()) {
        // The unfinished last line may have been rewritten in place (a progress line):
        // nothing may point into it, and it is drawn again even when no piece was added.
        KeepOutOfReplacedTail();
        ShowIndexed();
        return;
    }
    const Piece last = text_.Last();
    if (last.Number != shown_.Number || last.Start != shown_.Start)
        ShowIndexed();
}

// Places beyond the start of the piece where a decoded output's text changed may no
// longer exist: they move back to that piece's start.
void TLazyTextView::KeepOutOfReplacedTail() {
    const Piece changed = text_.PieceAt(std::min(text_.GrewFrom(), text_.Last().Start));
    if (top_.Start > changed.Start || (top_.Start == changed.Start && topRow_ > 0)) {
        top_ = changed;
        topRow_ = 0;
    }
    for (Position* place : {&anchor_, &cursor_}) {
        if (place->Piece >= changed.Start)
            *place = Position{changed.Start, 0};
    }
    if (pendingSelection_ && pendingSelection_->first + pendingSelection_->second > text_.Size())
        pendingSelection_.reset();
}

// Shows what the index has found: a view following the end of a capture goes to the
// last row. A text handed over whole does not grow: its view stays where it is.
void TLazyTextView::ShowIndexed() {
    shown_ = text_.Last();
    sinceShown_.start();
    if (follow_ && text_.Capture())
        ScrollToLast();
    else
        SyncScrollBar();
    viewport()->update();
}

QString TLazyTextView::PieceText(std::size_t start) const {
    const std::string_view bytes = text_.PieceBytes(start);
    return Decoded(bytes.data(), bytes.size());
}

TLazyTextView::Position TLazyTextView::EndOfText() const {
    const std::size_t last = text_.Last().Start;
    return Position{last, static_cast<int>(PieceText(last).size())};
}

// Indexes on from where the index stands: a screenful at once, the rest while the event
// loop runs.
void TLazyTextView::IndexSome() {
    text_.IndexOn(kSliceBytes / 16);
    if (text_.Complete())
        indexing_.stop();
    else
        indexing_.start();
}

void TLazyTextView::IndexAll() {
    if (text_.Complete())
        return;
    indexing_.stop();
    text_.IndexAll();
    SyncScrollBar();
}

// While a capture grows, what the slices find is shown by the next Grow, or after a
// while: not on every turn of the event loop.
void TLazyTextView::IndexSlice() {
    // Bounded by time as well as by bytes: a text of very short lines has many pieces
    // in few bytes.
    QElapsedTimer slice;
    slice.start();
    for (std::size_t done = 0;
         done < kSliceBytes && !text_.Complete() && !slice.hasExpired(kSliceMilliseconds);
         done += kSliceBytes / 16)
        text_.IndexOn(kSliceBytes / 16);
    if (text_.Complete())
        indexing_.stop();
    if (!text_.Capture() || text_.Complete() || sinceShown_.hasExpired(kShowEveryMilliseconds))
        ShowIndexed();
    if (pendingSelection_) {
        const auto [start, length] = *pendingSelection_;
        if (text_.Complete() || text_.Last().Start >= std::min(start + length, text_.Size()))
            SelectBytes(start, length);
    }
}

void TLazyTextView::LayOut(QTextLayout& layout) const {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(kTabStop);
    layout.setTextOption(option);
    layout.setFont(font());
    layout.setCacheEnabled(true);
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

int TLazyTextView::RowCount(std::size_t start) const {
    QTextLayout layout(PieceText(start));
    LayOut(layout);
    return std::max(1, layout.lineCount());
}

int TLazyTextView::VisibleRows() const {
    const int rowHeight = std::max(1, QFontMetrics(font()).lineSpacing());
    return std::max(1, (viewport()->height() - kMargin) / rowHeight);
}

int TLazyTextView::RowsToFill() const {
    const int rowHeight = std::max(1, QFontMetrics(font()).lineSpacing());
    const int room = viewport()->height() - kMargin;
    return std::max(1, (room + rowHeight - 1) / rowHeight);
}

int TLazyTextView::ShownRows() const {
    return lift_ > 0 ? RowsToFill() : VisibleRows();
}

// How far the rows from the top row on must be lifted for the last one to end at the
// bottom of the view: none when they fit below the margin.
int TLazyTextView::LiftForLast() const {
    qreal height = 0;
    for (Piece piece = top_;; piece = text_.Next(piece)) {
        QTextLayout layout(PieceText(piece.Start));
        LayOut(layout);
        const int skipped =
            piece.Number == top_.Number ? std::min(topRow_, layout.lineCount() - 1) : 0;
        height += layout.boundingRect().height() - (skipped > 0 ? layout.lineAt(skipped).y() : 0);
        if (layout.lineCount() == 0)
            height += QFontMetrics(font()).lineSpacing();
        if (text_.IsLast(piece) || height > viewport()->height())
            break;
    }
    const int lift = kMargin + static_cast<int>(std::ceil(height)) - viewport()->height();
    return std::max(0, std::min(lift, kMargin + QFontMetrics(font()).lineSpacing() - 1));
}

bool TLazyTextView::ShowsEnd() const {
    int room = ShownRows() + topRow_;
    for (Piece piece = top_;; piece = text_.Next(piece)) {
        room -= RowCount(piece.Start);
        if (room < 0)
            return false;
        if (text_.IsLast(piece))
            return true;
    }
}

void TLazyTextView::ScrollRows(int rows) {
    lift_ = 0;
    TopRow top{top_, topRow_};
    ScrollByRows(text_, top, rows, kSliceBytes,
                 [this](const Piece& piece) { return RowCount(piece.Start); });
    top_ = top.Piece;
    topRow_ = top.Row;
    if (text_.Complete())
        indexing_.stop();
    follow_ = ShowsEnd();
    SyncScrollBar();
    viewport()->update();
}

// The last row indexed so far at the bottom of the view, and above it as many rows as
// there is room for: where the room is not a whole number of rows, the top row shows in
// part.
void TLazyTextView::ScrollToLast() {
    top_ = text_.Last();
    topRow_ = RowCount(top_.Start) - 1;
    ScrollRows(1 - RowsToFill());
    lift_ = LiftForLast();
    follow_ = true;
    SyncScrollBar();
    viewport()->update();
}

void TLazyTextView::ScrollToEnd() {
    IndexAll();
    ScrollToLast();
}

std::size_t TLazyTextView::ScrollScale() const {
    return text_.PieceCount() / kMaxScrollSteps + 1;
}

void TLazyTextView::SyncScrollBar() {
    syncing_ = true;
    QScrollBar* bar = verticalScrollBar();
    const std::size_t scale = ScrollScale();
    bar->setRange(0, static_cast<int>((text_.PieceCount() - 1) / scale));
    bar->setPageStep(ShownRows());
    bar->setSingleStep(1);
    bar->setValue(static_cast<int>(top_.Number / scale));
    syncing_ = false;
}

void TLazyTextView::scrollContentsBy(int, int) {
    if (syncing_)
        return;
    top_ = text_.Numbered(static_cast<std::size_t>(verticalScrollBar()->value()) * ScrollScale());
    topRow_ = 0;
    lift_ = 0;
    follow_ = ShowsEnd();
    viewport()->update();
}

void TLazyTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A view that showed the end goes on showing it, filled from the bottom.
    if (follow_)
        ScrollToLast();
    else
        SyncScrollBar();
}

void TLazyTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Text));
    const Position from = Before(anchor_, cursor_) ? anchor_ : cursor_;
    const Position to = Before(anchor_, cursor_) ? cursor_ : anchor_;
    qreal y = kMargin - lift_;
    for (Piece piece = top_; y < viewport()->height(); piece = text_.Next(piece)) {
        QTextLayout layout(PieceText(piece.Start));
        layout.setFormats(PieceFormats(piece.Start));
        LayOut(layout);
        const int skipped =
            piece.Number == top_.Number ? std::min(topRow_, layout.lineCount() - 1) : 0;
        const qreal top = skipped > 0 ? layout.lineAt(skipped).y() : 0;
        QVector<QTextLayout::FormatRange> selections;
        if (highlighter_)
            AddHighlights(piece.Start, selections);
        if (HasSelection() && piece.Start >= from.Piece && piece.Start <= to.Piece) {
            QTextLayout::FormatRange range;
            range.start = piece.Start == from.Piece ? from.Unit : 0;
            // The selection covers the line break after a piece that is not its last.
            const int end = piece.Start == to.Piece ? to.Unit
                                                    : static_cast<int>(layout.text().size()) +
                                                          (text_.EndsLine(piece.Start) ? 1 : 0);
            range.length = end - range.start;
            range.format.setBackground(colours.brush(QPalette::Highlight));
            range.format.setForeground(colours.brush(QPalette::HighlightedText));
            selections.push_back(range);
        }
        layout.draw(&painter, QPointF(kMargin, y - top), selections);
        if (piece.Start == cursor_.Piece && hasFocus() && !readOnly_)
            layout.drawCursor(&painter, QPointF(kMargin, y - top), cursor_.Unit);
        y += layout.boundingRect().height() - top;
        if (layout.lineCount() == 0)
            y += QFontMetrics(font()).lineSpacing();
        if (text_.IsLast(piece))
            break;
    }
}

// The highlighter's ranges within the piece, in its decoded text's units.
void TLazyTextView::AddHighlights(std::size_t start,
                                  QVector<QTextLayout::FormatRange>& ranges) const {
    const std::size_t end = text_.PieceEnd(start);
    for (const TextMatch& match : highlighter_(start, end)) {
        const char* bytes = text_.Fetch(start, end);
        const std::size_t from = std::max(match.Start, start) - start;
        const std::size_t to = std::min(match.Start + match.Length, end) - start;
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(UnitsForBytes(bytes, end - start, from));
        range.length = static_cast<int>(UnitsForBytes(bytes, end - start, to)) - range.start;
        range.format.setBackground(FindHighlightColour());
        ranges.push_back(range);
    }
}

void TLazyTextView::SetHighlighter(Highlighter highlighter) {
    highlighter_ = std::move(highlighter);
    viewport()->update();
}

void TLazyTextView::SelectBytes(std::size_t start, std::size_t length) {
    // Indexing a gigabyte up to a place at once would hold the event loop for a second:
    // a place far beyond the index is selected when the slices get there.
    const std::size_t end = std::min(start + length, text_.Size());
    if (!text_.Complete() && text_.Last().Start < end && end - text_.Last().Start > kSliceBytes) {
        pendingSelection_ = std::make_pair(start, length);
        indexing_.start();
        return;
    }
    pendingSelection_.reset();
    anchor_ = PlaceOf(start);
    cursor_ = PlaceOf(start + length);
    follow_ = false;
    EnsureCursorVisible();
    viewport()->update();
}

std::size_t TLazyTextView::SelectionStartByte() const {
    if (pendingSelection_)
        return pendingSelection_->first;
    return ByteOf(Before(anchor_, cursor_) ? anchor_ : cursor_);
}

// The place at `point`: between characters, or (edge CursorOnCharacter) the character
// under it; `beyond` tells whether the point lies right of its row's text or below the text.
TLazyTextView::Position TLazyTextView::PositionAt(QPoint point, QTextLine::CursorPosition edge,
                                                  bool* beyond) const {
    if (beyond)
        *beyond = false;
    qreal y = kMargin - lift_;
    for (Piece piece = top_;; piece = text_.Next(piece)) {
        QTextLayout layout(PieceText(piece.Start));
        // Laid out as drawn: bold or italic runs may take other widths.
        layout.setFormats(PieceFormats(piece.Start));
        LayOut(layout);
        const int first =
            piece.Number == top_.Number ? std::min(topRow_, layout.lineCount() - 1) : 0;
        const qreal top = first > 0 ? layout.lineAt(first).y() : 0;
        for (int row = std::max(first, 0); row < layout.lineCount(); ++row) {
            const QTextLine line = layout.lineAt(row);
            if (point.y() < y + line.y() - top + line.height()) {
                if (beyond)
                    *beyond = point.x() - kMargin >= line.naturalTextWidth();
                return {piece.Start, line.xToCursor(point.x() - kMargin, edge)};
            }
        }
        y += layout.boundingRect().height() - top;
        if (layout.lineCount() == 0)
            y += QFontMetrics(font()).lineSpacing();
        // Below the last row shown, or below the text: the end of that piece.
        if (y > viewport()->height() || text_.IsLast(piece)) {
            if (beyond)
                *beyond = true;
            return {piece.Start, static_cast<int>(layout.text().size())};
        }
    }
}

bool TLazyTextView::HasSelection() const {
    return anchor_.Piece != cursor_.Piece || anchor_.Unit != cursor_.Unit;
}

void TLazyTextView::SelectAll() {
    IndexAll();
    anchor_ = Position{};
    cursor_ = EndOfText();
    text_.EndTypingRun();
    viewport()->update();
}

QString TLazyTextView::SelectedText() const {
    const Position from = Before(anchor_, cursor_) ? anchor_ : cursor_;
    const Position to = Before(anchor_, cursor_) ? cursor_ : anchor_;
    const Position end = EndOfText();
    if (text_.Complete() && from.Piece == 0 && from.Unit == 0 && to.Piece == end.Piece &&
        to.Unit == end.Unit) {
        if (!text_.Capture() && !text_.Edited())
            return Decoded(text_.Bytes().data(), text_.Size());
        return Decoded(text_.ReadAll().data(), text_.Size());
    }
    QString text;
    for (std::size_t start = from.Piece; start <= to.Piece;) {
        const QString whole = PieceText(start);
        const int first = start == from.Piece ? from.Unit : 0;
        const int last = start == to.Piece ? to.Unit : static_cast<int>(whole.size());
        text += whole.mid(first, last - first);
        if (start == to.Piece)
            break;
        if (text_.EndsLine(start))
            text += u'\n';
        start = text_.NextStart(start);
    }
    return text;
}

void TLazyTextView::CopySelection() const {
    if (!HasSelection())
        return;
    if (!MayCopy()) {
        QApplication::beep();
        return;
    }
    QGuiApplication::clipboard()->setText(SelectedText());
}

void TLazyTextView::keyPressEvent(QKeyEvent* event) {
    pendingSelection_.reset(); // the user moves on from here
    if (event->key() == Qt::Key_Control)
        ShowLinkCursor(viewport()->mapFromGlobal(QCursor::pos()),
                       event->modifiers() | Qt::ControlModifier);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool opensLink =
        enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (opensLink && OpenLinkAtCaret()) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll))
        SelectAll();
    else if (event->matches(QKeySequence::Copy))
        CopySelection();
    else if (!MoveKey(*event) && !readOnly_)
        EditKey(*event);
    // Every key ends here: passed on, it would reach the editor under the view.
    event->accept();
}

void TLazyTextView::inputMethodEvent(QInputMethodEvent* event) {
    // What the input method composes shows once committed.
    if (!readOnly_ && !event->commitString().isEmpty())
        ReplaceSelection(event->commitString());
    event->accept();
}

void TLazyTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TLazyTextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TLazyTextView::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        event->ignore();
        return;
    }
    ScrollRows(-steps * QApplication::wheelScrollLines());
    event->accept();
}

// Mouse events, menus and drops all end in the view, which shows a text that the editor
// under it does not hold.
void TLazyTextView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    pendingSelection_.reset();
    if (event->button() != Qt::LeftButton)
        return;
    if (event->modifiers() == Qt::ControlModifier) {
        if (const auto link = LinkByteAt(event->position().toPoint())) {
            emit OpenLinkRequested(*link);
            return;
        }
    }
    cursor_ = PositionAt(event->position().toPoint());
    if (!(event->modifiers() & Qt::ShiftModifier))
        anchor_ = cursor_;
    text_.EndTypingRun();
    viewport()->update();
}

void TLazyTextView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void TLazyTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void TLazyTextView::contextMenuEvent(QContextMenuEvent* event) {
    emit ContextMenuAt(event->globalPos());
    event->accept();
}

void TLazyTextView::dragEnterEvent(QDragEnterEvent* event) {
    if (readOnly_)
        event->ignore();
    else
        event->acceptProposedAction();
}

void TLazyTextView::dragMoveEvent(QDragMoveEvent* event) {
    if (readOnly_)
        event->ignore();
    else
        event->acceptProposedAction();
}

// Dropped text goes where it was dropped.
void TLazyTextView::dropEvent(QDropEvent* event) {
    if (readOnly_ || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    anchor_ = cursor_ = PositionAt(event->position().toPoint());
    ReplaceSelection(event->mimeData()->text());
}

void TLazyTextView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    ShowLinkCursor(event->position().toPoint(), event->modifiers());
    if (!(event->buttons() & Qt::LeftButton))
        return;
    cursor_ = PositionAt(event->position().toPoint());
    viewport()->update();
}
