#include "LazyTextView.h"

#include "OutputCapture.h"
#include "WindowLook.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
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
// A piece that runs to the end of the bytes shown has no next start yet.
constexpr std::size_t kNoStart = SIZE_MAX;
// Bytes read from a capture at once: the index and a screen of pieces read few times.
constexpr std::size_t kReadBlock = 256u << 10;
// The scroll bar's values are ints: beyond this many pieces each step covers several.
constexpr std::size_t kMaxScrollSteps = std::size_t(1) << 30;

bool Before(const TLazyTextView::Position& a, const TLazyTextView::Position& b) {
    return a.Piece < b.Piece || (a.Piece == b.Piece && a.Unit < b.Unit);
}

// Where the piece starting at `text` ends and the next begins, given `rest` bytes from
// `text` on (enough when at least kMaxPieceBytes + 1, or all up to the end); kNoStart
// when the piece runs to the end.
std::size_t NextStartIn(const char* text, std::size_t rest) {
    const std::size_t limit = std::min(rest, TLazyTextView::kMaxPieceBytes);
    // Short lines are common: their ends are found without a call.
    const std::size_t near = std::min<std::size_t>(limit, 16);
    for (std::size_t i = 0; i < near; ++i) {
        if (text[i] == '\n')
            return i + 1;
    }
    if (const void* found = std::memchr(text + near, '\n', limit - near))
        return static_cast<std::size_t>(static_cast<const char*>(found) - text) + 1;
    if (limit == rest)
        return kNoStart;
    std::size_t cut = limit;
    for (int back = 0; back < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back)
        --cut;
    return cut;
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
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    indexing_.setInterval(0);
    connect(&indexing_, &QTimer::timeout, this, [this] { IndexSlice(); });
}

TLazyTextView::~TLazyTextView() = default;

void TLazyTextView::SetBytes(std::string&& bytes) {
    capture_.reset();
    bytes_ = std::move(bytes);
    size_ = bytes_.size();
    text_.Reset(size_);
    Restart();
}

void TLazyTextView::SetCapture(std::shared_ptr<OutputCapture> capture) {
    bytes_.clear();
    bytes_.shrink_to_fit();
    capture_ = std::move(capture);
    size_ = capture_ ? capture_->Size() : 0;
    text_.Reset(size_);
    Restart();
}

void TLazyTextView::Clear() {
    SetCapture(nullptr);
}

// Forgets the index and shows the text from its start; the first screen is indexed at
// once, the rest while the event loop runs.
void TLazyTextView::Restart() {
    cache_.clear();
    cache_.shrink_to_fit();
    cacheFrom_ = 0;
    walked_.clear();
    checkpoints_.assign(1, Piece{});
    scan_ = Piece{};
    IndexFromScan();
    top_ = Piece{};
    topRow_ = 0;
    lift_ = 0;
    follow_ = false;
    shown_ = scan_;
    sinceShown_.start();
    anchor_ = cursor_ = Position{};
    SyncScrollBar();
    viewport()->update();
}

void TLazyTextView::Grow() {
    // An edited text no longer follows its capture (which is finished by then).
    if (!capture_ || text_.Edited())
        return;
    const std::size_t size = capture_->Size();
    if (size != size_) {
        text_.Grow(size);
        size_ = size;
        IndexFromScan();
    }
    if (scan_.Number != shown_.Number || scan_.Start != shown_.Start)
        ShowIndexed();
}

// Shows what the index has found: a view following the end of a capture goes to the
// last row. A text handed over whole does not grow: its view stays where it is.
void TLazyTextView::ShowIndexed() {
    shown_ = scan_;
    sinceShown_.start();
    if (follow_ && capture_)
        ScrollToLast();
    else
        SyncScrollBar();
    viewport()->update();
}

std::string TLazyTextView::ReadAll() const {
    if (!capture_ && !text_.Edited())
        return bytes_;
    std::string text(size_, '\0');
    ReadBytes(0, size_, text.data());
    return text;
}

bool TLazyTextView::Holds(const std::string& text) const {
    if (text.size() != size_)
        return false;
    for (std::size_t at = 0; at < size_; at += kReadBlock) {
        const std::size_t part = std::min(kReadBlock, size_ - at);
        if (std::memcmp(Fetch(at, at + part), text.data() + at, part) != 0)
            return false;
    }
    return true;
}

bool TLazyTextView::Holds(const OutputCapture& capture) const {
    if (capture.Size() != size_)
        return false;
    std::string theirs;
    for (std::size_t at = 0; at < size_; at += kReadBlock) {
        theirs.resize(std::min(kReadBlock, size_ - at));
        capture.Read(at, theirs.size(), theirs.data());
        if (std::memcmp(Fetch(at, at + theirs.size()), theirs.data(), theirs.size()) != 0)
            return false;
    }
    return true;
}

std::size_t TLazyTextView::OriginalSize() const {
    return capture_ ? capture_->Size() : bytes_.size();
}

void TLazyTextView::ReadOriginal(std::size_t from, std::size_t size, char* out) const {
    if (capture_)
        capture_->Read(from, size, out);
    else
        std::memcpy(out, bytes_.data() + from, size);
}

// The original bytes [from, to), valid until the next call.
const char* TLazyTextView::FetchOriginal(std::size_t from, std::size_t to) const {
    if (!capture_)
        return bytes_.data() + from;
    if (const char* inMemory = capture_->Peek(from, to - from))
        return inMemory;
    if (from < cacheFrom_ || to > cacheFrom_ + cache_.size()) {
        cacheFrom_ = from;
        cache_.resize(std::min(OriginalSize(), std::max(to, from + kReadBlock)) - from);
        capture_->Read(from, cache_.size(), cache_.data());
    }
    return cache_.data() + (from - cacheFrom_);
}

// Copies the text's bytes [from, from + size), piece by piece.
void TLazyTextView::ReadBytes(std::size_t from, std::size_t size, char* out) const {
    if (!text_.Edited()) {
        ReadOriginal(from, size, out);
        return;
    }
    for (std::size_t index = text_.SpanAt(from); size > 0; ++index) {
        const TextPieces::Span& span = text_.SpanNumber(index);
        const std::size_t into = from - text_.SpanStart(index);
        const std::size_t part = std::min(size, span.Length - into);
        if (span.Added)
            std::memcpy(out, text_.AddedBytes(span.From + into), part);
        else
            ReadOriginal(span.From + into, part, out);
        from += part;
        out += part;
        size -= part;
    }
}

// The bytes [from, to) of the text, valid until the next call: where they lie when they
// lie in one piece, else joined.
const char* TLazyTextView::Fetch(std::size_t from, std::size_t to) const {
    if (!text_.Edited())
        return FetchOriginal(from, to);
    if (from >= to)
        return "";
    const std::size_t index = text_.SpanAt(from);
    const TextPieces::Span& span = text_.SpanNumber(index);
    const std::size_t into = from - text_.SpanStart(index);
    if (to - from <= span.Length - into) {
        if (span.Added)
            return text_.AddedBytes(span.From + into);
        return FetchOriginal(span.From + into, span.From + into + (to - from));
    }
    joined_.resize(to - from);
    ReadBytes(from, to - from, joined_.data());
    return joined_.data();
}

// Pieces start after each LF and, within a long line, every kMaxPieceBytes (moved back
// to the start of a UTF-8 sequence). A text ending in LF has an empty last line, as the
// editor shows it. A piece that reaches the end of the bytes shown has no next start:
// more bytes may still lengthen it.
std::size_t TLazyTextView::NextStart(std::size_t start) const {
    const std::size_t rest = size_ - start;
    const std::size_t next =
        NextStartIn(Fetch(start, start + std::min(rest, kMaxPieceBytes + 1)), rest);
    return next == kNoStart ? kNoStart : start + next;
}

std::size_t TLazyTextView::PieceEnd(std::size_t start) const {
    const std::size_t next = NextStart(start);
    return next == kNoStart ? size_ : next;
}

bool TLazyTextView::EndsLine(std::size_t start) const {
    const std::size_t end = PieceEnd(start);
    return end > start && *Fetch(end - 1, end) == '\n';
}

QString TLazyTextView::PieceText(std::size_t start) const {
    std::size_t end = PieceEnd(start);
    if (end > start && *Fetch(end - 1, end) == '\n')
        --end;
    return Decoded(Fetch(start, end), end - start);
}

TLazyTextView::Piece TLazyTextView::Next(const Piece& piece) const {
    if (IsLast(piece))
        return piece;
    if (piece.Number + 1 == scan_.Number)
        return scan_;
    return Piece{NextStart(piece.Start), piece.Number + 1};
}

// Walks the stretch from the checkpoint before `piece` up to it, and keeps the starts
// found, so that walking back row by row scans each stretch once.
TLazyTextView::Piece TLazyTextView::Previous(const Piece& piece) const {
    if (piece.Number == 0)
        return piece;
    auto known = std::lower_bound(walked_.begin(), walked_.end(), piece.Start);
    if (known == walked_.end() || *known != piece.Start || known == walked_.begin()) {
        auto after = std::lower_bound(
            checkpoints_.begin(), checkpoints_.end(), piece.Start,
            [](const Piece& checkpoint, std::size_t start) { return checkpoint.Start < start; });
        walked_.clear();
        for (std::size_t start = std::prev(after)->Start; start < piece.Start;
             start = NextStart(start))
            walked_.push_back(start);
        walked_.push_back(piece.Start);
        known = walked_.end() - 1;
    }
    return Piece{*std::prev(known), piece.Number - 1};
}

TLazyTextView::Piece TLazyTextView::Numbered(std::size_t number) const {
    number = std::min(number, scan_.Number);
    if (number == scan_.Number)
        return scan_;
    auto after = std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), number,
        [](std::size_t wanted, const Piece& checkpoint) { return wanted < checkpoint.Number; });
    Piece piece = *std::prev(after);
    while (piece.Number < number)
        piece = Piece{NextStart(piece.Start), piece.Number + 1};
    return piece;
}

TLazyTextView::Position TLazyTextView::EndOfText() const {
    return Position{scan_.Start, static_cast<int>(PieceText(scan_.Start).size())};
}

// Scans on from the last piece found for about `budget` bytes, or to the end of the bytes
// shown.
void TLazyTextView::IndexOn(std::size_t budget) {
    const std::size_t begin = scan_.Start;
    bool enough = false;
    while (!complete_ && !enough) {
        // A block of bytes from the last piece found: every piece whose end shows in it.
        const std::size_t from = scan_.Start;
        const std::size_t to = std::min(size_, from + kReadBlock);
        const char* block = Fetch(from, to);
        const std::size_t length = to - from;
        const bool reachesEnd = to == size_;
        std::size_t at = 0;
        std::size_t number = scan_.Number;
        std::size_t nextCheckpoint = checkpoints_.back().Start + kStretchBytes;
        while (reachesEnd || length - at > kMaxPieceBytes) {
            const std::size_t next = NextStartIn(block + at, length - at);
            if (next == kNoStart) {
                complete_ = true;
                break;
            }
            at += next;
            ++number;
            if (from + at >= nextCheckpoint) {
                checkpoints_.push_back(Piece{from + at, number});
                nextCheckpoint = from + at + kStretchBytes;
            }
            if (from + at - begin >= budget) {
                enough = true;
                break;
            }
        }
        scan_ = Piece{from + at, number};
    }
}

// Indexes on from where the scan stands: a screenful at once, the rest while the event
// loop runs.
void TLazyTextView::IndexFromScan() {
    complete_ = false;
    IndexOn(kSliceBytes / 16);
    if (complete_)
        indexing_.stop();
    else
        indexing_.start();
}

void TLazyTextView::IndexAll() {
    if (complete_)
        return;
    indexing_.stop();
    IndexOn(SIZE_MAX);
    SyncScrollBar();
}

// Indexes at least the pieces that start up to `byte`.
void TLazyTextView::IndexTo(std::size_t byte) {
    while (!complete_ && scan_.Start <= byte)
        IndexOn(kSliceBytes / 16);
    if (complete_)
        indexing_.stop();
}

// The piece holding `byte`, which the index has reached (a byte where a piece starts
// belongs to that piece).
TLazyTextView::Piece TLazyTextView::PieceAt(std::size_t byte) const {
    if (byte >= scan_.Start)
        return scan_;
    auto after = std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), byte,
        [](std::size_t wanted, const Piece& checkpoint) { return wanted < checkpoint.Start; });
    Piece piece = *std::prev(after);
    for (;;) {
        const std::size_t next = NextStart(piece.Start);
        if (next == kNoStart || next > byte)
            return piece;
        piece = Piece{next, piece.Number + 1};
    }
}

bool TLazyTextView::StartsLine(std::size_t start) const {
    return start == 0 || *Fetch(start - 1, start) == '\n';
}

// Where the first line starting after `byte` starts, or kNoStart when none starts within
// kSliceBytes (a line that long is indexed again rather than read through at every key).
std::size_t TLazyTextView::LineStartFrom(std::size_t byte) const {
    const std::size_t end = size_ - byte > kSliceBytes ? byte + kSliceBytes : size_;
    for (std::size_t at = byte; at < end; at += kReadBlock) {
        const std::size_t part = std::min(kReadBlock, end - at);
        const char* block = Fetch(at, at + part);
        if (const void* found = std::memchr(block, '\n', part))
            return at + static_cast<std::size_t>(static_cast<const char*>(found) - block) + 1;
    }
    return kNoStart;
}

// While a capture grows, what the slices find is shown by the next Grow, or after a
// while: not on every turn of the event loop.
void TLazyTextView::IndexSlice() {
    // Bounded by time as well as by bytes: a text of very short lines has many pieces
    // in few bytes.
    QElapsedTimer slice;
    slice.start();
    for (std::size_t done = 0;
         done < kSliceBytes && !complete_ && !slice.hasExpired(kSliceMilliseconds);
         done += kSliceBytes / 16)
        IndexOn(kSliceBytes / 16);
    if (complete_)
        indexing_.stop();
    if (!capture_ || complete_ || sinceShown_.hasExpired(kShowEveryMilliseconds))
        ShowIndexed();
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
    for (Piece piece = top_;; piece = Next(piece)) {
        QTextLayout layout(PieceText(piece.Start));
        LayOut(layout);
        const int skipped =
            piece.Number == top_.Number ? std::min(topRow_, layout.lineCount() - 1) : 0;
        height += layout.boundingRect().height() - (skipped > 0 ? layout.lineAt(skipped).y() : 0);
        if (layout.lineCount() == 0)
            height += QFontMetrics(font()).lineSpacing();
        if (IsLast(piece) || height > viewport()->height())
            break;
    }
    const int lift = kMargin + static_cast<int>(std::ceil(height)) - viewport()->height();
    return std::max(0, std::min(lift, kMargin + QFontMetrics(font()).lineSpacing() - 1));
}

bool TLazyTextView::ShowsEnd() const {
    int room = ShownRows() + topRow_;
    for (Piece piece = top_;; piece = Next(piece)) {
        room -= RowCount(piece.Start);
        if (room < 0)
            return false;
        if (IsLast(piece))
            return true;
    }
}

void TLazyTextView::ScrollRows(int rows) {
    lift_ = 0;
    while (rows > 0) {
        const int count = RowCount(top_.Start);
        if (topRow_ + rows < count) {
            topRow_ += rows;
            break;
        }
        if (IsLast(top_) && !complete_) {
            IndexOn(kSliceBytes);
            if (complete_)
                indexing_.stop();
        }
        if (IsLast(top_)) {
            topRow_ = count - 1;
            break;
        }
        rows -= count - topRow_;
        top_ = Next(top_);
        topRow_ = 0;
    }
    while (rows < 0) {
        if (topRow_ + rows >= 0) {
            topRow_ += rows;
            break;
        }
        if (top_.Number == 0) {
            topRow_ = 0;
            break;
        }
        rows += topRow_ + 1;
        top_ = Previous(top_);
        topRow_ = RowCount(top_.Start) - 1;
    }
    follow_ = ShowsEnd();
    SyncScrollBar();
    viewport()->update();
}

// The last row indexed so far at the bottom of the view, and above it as many rows as
// there is room for: where the room is not a whole number of rows, the top row shows in
// part.
void TLazyTextView::ScrollToLast() {
    top_ = scan_;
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
    return PieceCount() / kMaxScrollSteps + 1;
}

void TLazyTextView::SyncScrollBar() {
    syncing_ = true;
    QScrollBar* bar = verticalScrollBar();
    const std::size_t scale = ScrollScale();
    bar->setRange(0, static_cast<int>((PieceCount() - 1) / scale));
    bar->setPageStep(ShownRows());
    bar->setSingleStep(1);
    bar->setValue(static_cast<int>(top_.Number / scale));
    syncing_ = false;
}

void TLazyTextView::scrollContentsBy(int, int) {
    if (syncing_)
        return;
    top_ = Numbered(static_cast<std::size_t>(verticalScrollBar()->value()) * ScrollScale());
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
    for (Piece piece = top_; y < viewport()->height(); piece = Next(piece)) {
        QTextLayout layout(PieceText(piece.Start));
        LayOut(layout);
        const int skipped =
            piece.Number == top_.Number ? std::min(topRow_, layout.lineCount() - 1) : 0;
        const qreal top = skipped > 0 ? layout.lineAt(skipped).y() : 0;
        QVector<QTextLayout::FormatRange> selections;
        if (HasSelection() && piece.Start >= from.Piece && piece.Start <= to.Piece) {
            QTextLayout::FormatRange range;
            range.start = piece.Start == from.Piece ? from.Unit : 0;
            // The selection covers the line break after a piece that is not its last.
            const int end = piece.Start == to.Piece ? to.Unit
                                                    : static_cast<int>(layout.text().size()) +
                                                          (EndsLine(piece.Start) ? 1 : 0);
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
        if (IsLast(piece))
            break;
    }
}

TLazyTextView::Position TLazyTextView::PositionAt(QPoint point) const {
    qreal y = kMargin - lift_;
    for (Piece piece = top_;; piece = Next(piece)) {
        QTextLayout layout(PieceText(piece.Start));
        LayOut(layout);
        const int first =
            piece.Number == top_.Number ? std::min(topRow_, layout.lineCount() - 1) : 0;
        const qreal top = first > 0 ? layout.lineAt(first).y() : 0;
        for (int row = std::max(first, 0); row < layout.lineCount(); ++row) {
            const QTextLine line = layout.lineAt(row);
            if (point.y() < y + line.y() - top + line.height())
                return {piece.Start, line.xToCursor(point.x() - kMargin)};
        }
        y += layout.boundingRect().height() - top;
        if (layout.lineCount() == 0)
            y += QFontMetrics(font()).lineSpacing();
        // Below the last row shown, or below the text: the end of that piece.
        if (y > viewport()->height() || IsLast(piece))
            return {piece.Start, static_cast<int>(layout.text().size())};
    }
}

bool TLazyTextView::HasSelection() const {
    return anchor_.Piece != cursor_.Piece || anchor_.Unit != cursor_.Unit;
}

void TLazyTextView::SelectAll() {
    IndexAll();
    anchor_ = Position{};
    cursor_ = EndOfText();
    viewport()->update();
}

QString TLazyTextView::SelectedText() const {
    const Position from = Before(anchor_, cursor_) ? anchor_ : cursor_;
    const Position to = Before(anchor_, cursor_) ? cursor_ : anchor_;
    const Position end = EndOfText();
    if (complete_ && from.Piece == 0 && from.Unit == 0 && to.Piece == end.Piece &&
        to.Unit == end.Unit)
        return capture_ ? Decoded(ReadAll().data(), size_) : Decoded(bytes_.data(), size_);
    QString text;
    for (std::size_t start = from.Piece; start <= to.Piece;) {
        const QString whole = PieceText(start);
        const int first = start == from.Piece ? from.Unit : 0;
        const int last = start == to.Piece ? to.Unit : static_cast<int>(whole.size());
        text += whole.mid(first, last - first);
        if (start == to.Piece)
            break;
        if (EndsLine(start))
            text += u'\n';
        start = NextStart(start);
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
    if (event->button() != Qt::LeftButton)
        return;
    cursor_ = PositionAt(event->position().toPoint());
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
    if (!(event->buttons() & Qt::LeftButton))
        return;
    cursor_ = PositionAt(event->position().toPoint());
    viewport()->update();
}
