// Links in an output box: in the editor, the links of each block on the screen are found
// through the box's finder and underlined over what the editor drew (the document is
// left as it is: no edit, no change signal); in the large-text view the view draws them.
// Places in the box's text are bytes of its UTF-8 text, as the window logic counts them.
#include "TMemo.h"

#include "LazyTextView.h"
#include "Utf8Units.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace {

// QByteArray sizes are signed, while byte places in the box are size_t, so every byte count here
// goes through this one conversion.
std::size_t ByteSize(const QByteArray& bytes) {
    return static_cast<std::size_t>(bytes.size());
}

// Return on the main keyboard and Enter on the keypad both count; KeypadModifier is masked out so
// that keypad Enter with Ctrl matches, while Shift or Alt held with Ctrl does not.
bool IsOpenLinkKey(const QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

void TMemo::SetLinkFinder(LineLinks finder) {
    linkFinder_ = std::move(finder);
    // The pointing hand over a link follows the mouse with no button held.
    viewport()->setMouseTracking(true);
    if (view_)
        view_->SetLinkFinder(linkFinder_);
    // Repaint so that paintEvent underlines what the new finder finds.
    viewport()->update();
}

// The finder sees the block's text as UTF-8 and answers with spans in bytes of that text; with no
// finder, no block has links.
std::vector<LinkSpan> TMemo::BlockLinks(const QTextBlock& block) const {
    if (!linkFinder_)
        return {};
    return linkFinder_(block.text().toUtf8().toStdString());
}

// Where the block starts in the box's UTF-8 text: each block before it and its line break.
std::size_t TMemo::BlockStartByte(const QTextBlock& block) const {
    // Example: before blocks "ab" and "é", a third block starts at byte 2+1+2+1 = 6, since é is
    // two UTF-8 bytes and each line break is one. The walk covers every earlier block, so its cost
    // grows with the block's place.
    std::size_t start = 0;
    for (QTextBlock before = document()->begin(); before.isValid() && before != block;
         before = before.next())
        start += ByteSize(before.text().toUtf8()) + 1;
    return start;
}

// The byte of the link character under `point` (in the viewport), if a link is drawn there.
std::optional<std::size_t> TMemo::EditorLinkAt(QPoint point) const {
    if (!linkFinder_)
        return std::nullopt;
    // Blocks are placed from the first visible one by adding each block's height to the content
    // offset, as paintEvent does; the walk stops once past the viewport's bottom.
    QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock();
         block.isValid() && offset.y() <= viewport()->height(); block = block.next()) {
        const QRectF area = blockBoundingRect(block).translated(offset);
        offset.ry() += area.height();
        // A skipped block's height has already been added, so the next block is still placed
        // right.
        if (!block.isVisible() || point.y() < area.top() || point.y() >= area.bottom())
            continue;
        const QTextLayout* layout = block.layout();
        const QPointF origin = area.topLeft() + layout->position();
        // Within the block, find the wrapped row whose height holds the point.
        for (int row = 0; row < layout->lineCount(); ++row) {
            const QTextLine line = layout->lineAt(row);
            const qreal top = origin.y() + line.y();
            if (point.y() < top || point.y() >= top + line.height())
                continue;
            const qreal x = point.x() - origin.x();
            // Left of the row's text or past its end there is no character, so there is no link,
            // even when the row ends in one.
            if (x < line.x() || x >= line.x() + line.naturalTextWidth())
                return std::nullopt;
            // CursorOnCharacter gives the character under x, not the nearest gap, so the right
            // half of a link's last character still hits it; the QString position is then turned
            // into a byte of the block's UTF-8 text.
            const int unit = line.xToCursor(x, QTextLine::CursorOnCharacter);
            const QByteArray bytes = block.text().toUtf8();
            const std::size_t inBlock =
                BytesForUnits(bytes.constData(), ByteSize(bytes), static_cast<std::size_t>(unit));
            if (!InLink(BlockLinks(block), inBlock))
                return std::nullopt;
            return BlockStartByte(block) + inBlock;
        }
        // The point is in the block's area but on none of its rows.
        return std::nullopt;
    }
    return std::nullopt;
}

// Each part answers in its own viewport's coordinates, so the global point is mapped into the one
// that shows the text.
std::optional<std::size_t> TMemo::LinkByteAt(QPoint global) const {
    if (lazy_)
        return view_->LinkByteAt(view_->viewport()->mapFromGlobal(global));
    return EditorLinkAt(viewport()->mapFromGlobal(global));
}

// A block holds every offset up to and including its end, its line break included. Example: with
// blocks "ab" and "cd", offset 2 gives "ab" at 0 and offset 3 gives "cd" at 3. Past the last
// block's end gives false.
bool TMemo::LineAt(std::size_t offset, std::string& line, std::size_t& lineStart) const {
    if (lazy_) {
        // In the view, any offset up to the text's size is in range, the end included.
        if (offset > view_->Size())
            return false;
        view_->LineAround(offset, line, lineStart);
        return true;
    }
    std::size_t start = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QByteArray bytes = block.text().toUtf8();
        if (offset <= start + ByteSize(bytes)) {
            line.assign(bytes.constData(), ByteSize(bytes));
            lineStart = start;
            return true;
        }
        start += ByteSize(bytes) + 1;
    }
    return false;
}

// A caret right after a link's last character still counts as on it.
bool TMemo::OpenLinkAtCaret() {
    const QTextCursor caret = textCursor();
    const QTextBlock block = caret.block();
    const std::vector<LinkSpan> spans = BlockLinks(block);
    if (spans.empty())
        return false;
    const QByteArray bytes = block.text().toUtf8();
    // positionInBlock is clamped at zero before the cast to size_t.
    const std::size_t inBlock =
        BytesForUnits(bytes.constData(), ByteSize(bytes),
                      static_cast<std::size_t>(std::max(0, caret.positionInBlock())));
    // The caret's own byte is tried first, then the byte before it; at the block's start both are
    // byte 0.
    for (const std::size_t byte : {inBlock, inBlock > 0 ? inBlock - 1 : inBlock}) {
        if (InLink(spans, byte)) {
            emit OpenLinkRequested(BlockStartByte(block) + byte);
            return true;
        }
    }
    return false;
}

void TMemo::ShowLinkCursor(QPoint point, Qt::KeyboardModifiers modifiers) {
    // The && stops early, so EditorLinkAt is looked up only while Ctrl is held.
    const bool overLink = (modifiers & Qt::ControlModifier) && EditorLinkAt(point);
    // Otherwise the cursor the editor itself shows.
    viewport()->setCursor(overLink       ? Qt::PointingHandCursor
                          : isReadOnly() ? Qt::ArrowCursor
                                         : Qt::IBeamCursor);
}

void TMemo::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    // The lazy view draws its own links, so the editor draws underlines only when it shows the
    // text.
    if (!linkFinder_ || lazy_)
        return;
    QPainter painter(viewport());
    const QFontMetricsF metrics(font());
    painter.setPen(QPen(palette().color(QPalette::Link), std::max<qreal>(1, metrics.lineWidth())));
    QPointF offset = contentOffset();
    // Same walk as EditorLinkAt: from the first visible block down to the viewport's bottom.
    for (QTextBlock block = firstVisibleBlock();
         block.isValid() && offset.y() <= viewport()->height(); block = block.next()) {
        const QRectF area = blockBoundingRect(block).translated(offset);
        offset.ry() += area.height();
        const std::vector<LinkSpan> spans =
            block.isVisible() ? BlockLinks(block) : std::vector<LinkSpan>();
        if (spans.empty())
            continue;
        const QByteArray bytes = block.text().toUtf8();
        const QTextLayout* layout = block.layout();
        const QPointF origin = area.topLeft() + layout->position();
        for (const LinkSpan& span : spans) {
            // The span's byte bounds are turned into QString positions in the block, which the
            // layout's rows are counted in.
            const auto from =
                static_cast<int>(UnitsForBytes(bytes.constData(), ByteSize(bytes), span.Begin));
            const auto to =
                static_cast<int>(UnitsForBytes(bytes.constData(), ByteSize(bytes), span.End));
            for (int row = 0; row < layout->lineCount(); ++row) {
                const QTextLine line = layout->lineAt(row);
                // The span is clipped to each row, so a link wrapped over two rows gets one
                // underline on each. Example: a span over units 8 to 14 with rows 0-10 and 10-20
                // gives 8-10 and 10-14.
                const int first = std::max(from, line.textStart());
                const int last = std::min(to, line.textStart() + line.textLength());
                if (first >= last)
                    continue;
                // The line is drawn below the row's baseline, at the font's underline position.
                const qreal y = origin.y() + line.y() + line.ascent() + metrics.underlinePos();
                painter.drawLine(QPointF(origin.x() + line.cursorToX(first), y),
                                 QPointF(origin.x() + line.cursorToX(last), y));
            }
        }
    }
}

void TMemo::mousePressEvent(QMouseEvent* event) {
    // Only a Ctrl+left click with no other modifier opens a link; any other click goes to the
    // editor as usual.
    if (!lazy_ && event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier) {
        if (const auto link = EditorLinkAt(event->position().toPoint())) {
            // Returning without the base handler keeps the editor from moving the caret or
            // starting a selection.
            event->accept();
            emit OpenLinkRequested(*link);
            return;
        }
    }
    QPlainTextEdit::mousePressEvent(event);
}

void TMemo::mouseMoveEvent(QMouseEvent* event) {
    // The editor handles the move first; the cursor shape is chosen after it.
    QPlainTextEdit::mouseMoveEvent(event);
    if (linkFinder_ && !lazy_)
        ShowLinkCursor(event->position().toPoint(), event->modifiers());
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    if (linkFinder_ && !lazy_) {
        // Ctrl is added to the modifiers, so the hand shows at once under a still mouse instead of
        // on its next move.
        if (event->key() == Qt::Key_Control)
            ShowLinkCursor(viewport()->mapFromGlobal(QCursor::pos()),
                           event->modifiers() | Qt::ControlModifier);
        // Ctrl+Enter is taken only when the caret is on a link; otherwise the editor gets it as a
        // normal key.
        if (IsOpenLinkKey(*event) && OpenLinkAtCaret()) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemo::keyReleaseEvent(QKeyEvent* event) {
    // Ctrl is masked out, so the cursor goes back to the editor's own as soon as the key is
    // released.
    if (linkFinder_ && !lazy_ && event->key() == Qt::Key_Control)
        ShowLinkCursor(viewport()->mapFromGlobal(QCursor::pos()),
                       event->modifiers() & ~Qt::ControlModifier);
    QPlainTextEdit::keyReleaseEvent(event);
}
