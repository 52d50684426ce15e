// Editing in the lazy view: the text cursor, its keys, and the edits and their undo, which
// the text itself keeps.
#include "LazyTextView.h"

#include "OutputCapture.h"
#include "Utf8Units.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

constexpr std::size_t kNoStart = OutputText::kNoStart;

// The text as the box holds it: UTF-8, every kind of line break an LF.
std::string BoxBytes(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& c : lines) {
        if (c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return lines.toStdString();
}

// Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo, whatever the platform's own keys.
bool IsUndo(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    return event.matches(QKeySequence::Undo) ||
           (event.key() == Qt::Key_Z && mods == Qt::ControlModifier);
}

bool IsRedo(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    return event.matches(QKeySequence::Redo) ||
           (event.key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
           (event.key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier));
}

bool IsTyped(const QKeyEvent& event) {
    const QString text = event.text();
    // Ctrl alone makes a command, not a character; Ctrl with Alt is AltGr.
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool command = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    return !text.isEmpty() && !command && text.front().category() != QChar::Other_Control;
}

} // namespace

std::size_t TLazyTextView::ByteOf(Position place) const {
    std::size_t end = text_.PieceEnd(place.Piece);
    if (end > place.Piece && *text_.Fetch(end - 1, end) == '\n')
        --end;
    const std::size_t length = end - place.Piece;
    return place.Piece + BytesForUnits(text_.Fetch(place.Piece, end), length,
                                       static_cast<std::size_t>(std::max(0, place.Unit)));
}

TLazyTextView::Position TLazyTextView::PlaceOf(std::size_t byte) {
    text_.IndexTo(byte);
    const Piece piece = text_.PieceAt(std::min(byte, text_.Size()));
    const std::size_t end = text_.PieceEnd(piece.Start);
    const std::size_t units =
        UnitsForBytes(text_.Fetch(piece.Start, end), end - piece.Start, byte - piece.Start);
    return Position{piece.Start, static_cast<int>(units)};
}

int TLazyTextView::RowOf(const QTextLayout& layout, int unit) const {
    const QTextLine line = layout.lineForTextPosition(unit);
    return line.isValid() ? line.lineNumber() : std::max(0, layout.lineCount() - 1);
}

// One place to the left or right (a whole character); a line break is one place.
TLazyTextView::Position TLazyTextView::Stepped(Position from, bool forward) const {
    QTextLayout layout(PieceText(from.Piece));
    LayOut(layout);
    const int length = static_cast<int>(layout.text().size());
    if (forward) {
        if (from.Unit < length)
            return Position{from.Piece, layout.nextCursorPosition(from.Unit)};
        const std::size_t next = text_.NextStart(from.Piece);
        if (next == kNoStart)
            return from;
        if (text_.EndsLine(from.Piece))
            return Position{next, 0};
        // A long line's next piece starts where this one ends: one character into it.
        QTextLayout following(PieceText(next));
        LayOut(following);
        return Position{next, following.nextCursorPosition(0)};
    }
    if (from.Unit > 0)
        return Position{from.Piece, layout.previousCursorPosition(from.Unit)};
    if (from.Piece == 0)
        return from;
    const Piece previous = text_.Previous(text_.PieceAt(from.Piece));
    QTextLayout before(PieceText(previous.Start));
    LayOut(before);
    const int end = static_cast<int>(before.text().size());
    if (text_.EndsLine(previous.Start))
        return Position{previous.Start, end};
    return Position{previous.Start, before.previousCursorPosition(end)};
}

// The place `rows` rows up (negative) or down, as near as the rows allow to the same x.
TLazyTextView::Position TLazyTextView::RowsAway(Position from, int rows) const {
    Piece piece = text_.PieceAt(from.Piece);
    auto layout = std::make_unique<QTextLayout>(PieceText(piece.Start));
    LayOut(*layout);
    int row = RowOf(*layout, from.Unit);
    const qreal x = layout->lineCount() > 0 ? layout->lineAt(row).cursorToX(from.Unit) : 0;
    const auto relayOut = [&] {
        layout = std::make_unique<QTextLayout>(PieceText(piece.Start));
        LayOut(*layout);
    };
    row += rows;
    while (row < 0 && piece.Number > 0) {
        piece = text_.Previous(piece);
        relayOut();
        row += std::max(1, layout->lineCount());
    }
    while (row >= std::max(1, layout->lineCount()) && !text_.IsLast(piece)) {
        row -= std::max(1, layout->lineCount());
        piece = text_.Next(piece);
        relayOut();
    }
    if (layout->lineCount() == 0)
        return Position{piece.Start, 0};
    row = std::clamp(row, 0, layout->lineCount() - 1);
    return Position{piece.Start, layout->lineAt(row).xToCursor(x)};
}

// The start or end of the row the place is on.
TLazyTextView::Position TLazyTextView::RowEdge(Position from, bool end) const {
    QTextLayout layout(PieceText(from.Piece));
    LayOut(layout);
    if (layout.lineCount() == 0)
        return Position{from.Piece, 0};
    const int row = RowOf(layout, from.Unit);
    const QTextLine line = layout.lineAt(row);
    if (!end)
        return Position{from.Piece, line.textStart()};
    // Before the blank where a wrapped row breaks, so that the cursor stays on its row.
    const bool last = row == layout.lineCount() - 1;
    const int after = line.textStart() + line.textLength();
    return Position{from.Piece, last || after == line.textStart() ? after : after - 1};
}

void TLazyTextView::MoveTo(Position place, bool keepAnchor) {
    // No cursor while the text grows: the view stays where it is (or follows the end).
    if (readOnly_)
        return;
    cursor_ = place;
    if (!keepAnchor)
        anchor_ = place;
    EnsureCursorVisible();
}

// Scrolls as little as needed for the cursor's row to show.
void TLazyTextView::EnsureCursorVisible() {
    const Piece piece = text_.PieceAt(cursor_.Piece);
    QTextLayout layout(PieceText(piece.Start));
    LayOut(layout);
    const int row = RowOf(layout, cursor_.Unit);
    const int visible = VisibleRows();
    if (piece.Number < top_.Number || (piece.Number == top_.Number && row < topRow_)) {
        top_ = piece;
        topRow_ = row;
        lift_ = 0;
    } else {
        // Rows from the top of the view to the cursor's row, counted as far as a screen.
        int rows = -topRow_;
        Piece at = top_;
        while (at.Number < piece.Number && rows < visible) {
            rows += RowCount(at.Start);
            at = text_.Next(at);
        }
        if (at.Number == piece.Number)
            rows += row;
        if (rows >= visible) {
            top_ = piece;
            topRow_ = row;
            ScrollRows(1 - visible);
            return;
        }
    }
    follow_ = ShowsEnd();
    SyncScrollBar();
    viewport()->update();
}

bool TLazyTextView::MoveKey(QKeyEvent& event) {
    using Key = QKeySequence::StandardKey;
    const auto is = [&event](Key move, Key select) {
        return event.matches(move) || event.matches(select);
    };
    const bool extend = (event.modifiers() & Qt::ShiftModifier) != 0;
    if (is(Key::MoveToStartOfDocument, Key::SelectStartOfDocument)) {
        cursor_ = Position{};
        if (!extend)
            anchor_ = cursor_;
        top_ = Piece{};
        topRow_ = 0;
        lift_ = 0;
        follow_ = ShowsEnd();
        SyncScrollBar();
        viewport()->update();
    } else if (is(Key::MoveToEndOfDocument, Key::SelectEndOfDocument)) {
        IndexAll();
        cursor_ = EndOfText();
        if (!extend)
            anchor_ = cursor_;
        ScrollToEnd();
    } else if (is(Key::MoveToNextPage, Key::SelectNextPage) ||
               is(Key::MoveToPreviousPage, Key::SelectPreviousPage)) {
        // The view moves a page and the cursor with it, keeping its place on the screen.
        const int page = std::max(1, VisibleRows() - 1);
        const int rows = is(Key::MoveToNextPage, Key::SelectNextPage) ? page : -page;
        ScrollRows(rows);
        cursor_ = RowsAway(cursor_, rows);
        if (!extend)
            anchor_ = cursor_;
    } else if (readOnly_ && is(Key::MoveToNextLine, Key::SelectNextLine)) {
        ScrollRows(1); // no cursor while the text grows: the keys scroll
    } else if (readOnly_ && is(Key::MoveToPreviousLine, Key::SelectPreviousLine)) {
        ScrollRows(-1);
    } else if (is(Key::MoveToNextLine, Key::SelectNextLine)) {
        MoveTo(RowsAway(cursor_, 1), extend);
    } else if (is(Key::MoveToPreviousLine, Key::SelectPreviousLine)) {
        MoveTo(RowsAway(cursor_, -1), extend);
    } else if (is(Key::MoveToNextChar, Key::SelectNextChar)) {
        MoveTo(Stepped(cursor_, true), extend);
    } else if (is(Key::MoveToPreviousChar, Key::SelectPreviousChar)) {
        MoveTo(Stepped(cursor_, false), extend);
    } else if (is(Key::MoveToStartOfLine, Key::SelectStartOfLine)) {
        MoveTo(RowEdge(cursor_, false), extend);
    } else if (is(Key::MoveToEndOfLine, Key::SelectEndOfLine)) {
        MoveTo(RowEdge(cursor_, true), extend);
    } else {
        return false;
    }
    // Typing after the cursor moved is an undo step of its own.
    text_.EndTypingRun();
    viewport()->update();
    return true;
}

bool TLazyTextView::EditKey(QKeyEvent& event) {
    if (event.matches(QKeySequence::Paste)) {
        ReplaceSelection(QGuiApplication::clipboard()->text());
    } else if (event.matches(QKeySequence::Cut)) {
        CutSelection();
    } else if (IsRedo(event)) {
        UndoStep(false);
    } else if (IsUndo(event)) {
        UndoStep(true);
    } else if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete) {
        if (HasSelection())
            DeleteSelection();
        else
            DeleteNext(event.key() == Qt::Key_Delete);
    } else if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        ReplaceSelection(QStringLiteral("\n"), true);
    } else if (IsTyped(event)) {
        ReplaceSelection(event.text(), true);
    } else {
        return false;
    }
    return true;
}

void TLazyTextView::ReplaceSelection(const QString& text, bool typing) {
    const std::size_t anchor = ByteOf(anchor_);
    const std::size_t cursor = ByteOf(cursor_);
    const std::size_t low = std::min(anchor, cursor);
    Replace(low, std::max(anchor, cursor) - low, BoxBytes(text), typing);
}

void TLazyTextView::DeleteSelection() {
    ReplaceSelection(QString());
}

// BackSpace or Delete without a selection: the character before or after the cursor.
void TLazyTextView::DeleteNext(bool forward) {
    const std::size_t at = ByteOf(cursor_);
    const std::size_t other = ByteOf(Stepped(cursor_, forward));
    const std::size_t low = std::min(at, other);
    Replace(low, std::max(at, other) - low, std::string(), true);
}

// A copy of any size may go, once the window's question agreed to a large one.
bool TLazyTextView::MayCopy() const {
    const std::size_t anchor = ByteOf(anchor_);
    const std::size_t cursor = ByteOf(cursor_);
    return !copyQuestion_ || copyQuestion_(std::max(anchor, cursor) - std::min(anchor, cursor));
}

void TLazyTextView::CutSelection() {
    if (!HasSelection())
        return;
    if (!MayCopy()) {
        QApplication::beep();
        return;
    }
    CopySelection();
    DeleteSelection();
}

// Replaces `removed` bytes at `at` with `inserted`; the cursor goes after the inserted
// text. Typing joins the undo step of the typing before it.
void TLazyTextView::Replace(std::size_t at, std::size_t removed, const std::string& inserted,
                            bool typing) {
    if (removed == 0 && inserted.empty())
        return;
    text_.Replace(at, removed, inserted, typing);
    AfterChange(at + inserted.size());
}

// Undoes or redoes one step of the edits; the cursor goes after the text it put back.
void TLazyTextView::UndoStep(bool undo) {
    const std::optional<OutputText::Change> change = undo ? text_.Undo() : text_.Redo();
    if (!change) {
        QApplication::beep();
        return;
    }
    AfterChange(change->At + change->Inserted);
}

// After a change of the text: the top row stays on the same bytes where they are still
// there, else it goes to the first changed piece; the rest of the index is built while
// the event loop runs.
void TLazyTextView::AfterChange(std::size_t cursor) {
    const Piece top = text_.Relocate(top_);
    if (text_.Rescanned(top_)) {
        topRow_ = 0;
        lift_ = 0;
    }
    top_ = top;
    anchor_ = cursor_ = PlaceOf(cursor);
    shown_ = text_.Last();
    if (text_.Complete())
        indexing_.stop();
    else
        indexing_.start();
    EnsureCursorVisible();
    emit Changed();
}
