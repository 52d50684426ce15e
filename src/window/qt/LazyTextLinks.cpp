// The large-text view's colours and links: the style runs and the links of each piece
// on the screen as formats of its layout, and the pointing hand, Ctrl+click and Ctrl+Enter
// over a link.
#include "LazyTextView.h"

#include "ReadableColour.h"
#include "Utf8Units.h"

#include <QCursor>
#include <QKeyEvent>

#include <algorithm>
#include <string_view>

namespace {

// Only red, green and blue carry over; the colour's alpha is dropped.
Rgb ToRgb(const QColor& colour) {
    return Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue())};
}

QColor ToQColor(Rgb colour) {
    return QColor(colour.Red, colour.Green, colour.Blue);
}

// ColoursToDraw picks the text colour against the box's own text and base colours, and whether the
// run needs a background of its own. Where it does not, no background is set and the viewport's
// base shows through. Bold, italic and underline are only ever switched on, so a plain style
// leaves the layout's font as it is.
QTextCharFormat StyleFormat(const TextStyle& style, const BoxColours& box) {
    const DrawnColours drawn = ColoursToDraw(style, box);
    QTextCharFormat format;
    format.setForeground(ToQColor(drawn.Text));
    if (drawn.OwnBackground)
        format.setBackground(ToQColor(drawn.Background));
    if (style.Bold)
        format.setFontWeight(QFont::Bold);
    if (style.Italic)
        format.setFontItalic(true);
    if (style.Underline)
        format.setFontUnderline(true);
    return format;
}

} // namespace

// Formats are worked out each time a piece is painted, so a repaint is all the new runs need.
void TLazyTextView::SetStyles(std::vector<StyleRun> runs) {
    text_.SetStyles(std::move(runs));
    viewport()->update();
}

void TLazyTextView::SetLinkFinder(LineLinks finder) {
    linkFinder_ = std::move(finder);
    viewport()->update();
}

// The formats of the piece at `start` in its decoded text's units: its style runs, then
// its links (merged over them).
QVector<QTextLayout::FormatRange> TLazyTextView::PieceFormats(std::size_t start) const {
    QVector<QTextLayout::FormatRange> formats;
    const std::size_t end = text_.PieceEnd(start);
    // runs_ is refilled with the runs that touch [start, end); AddStyles reads that member, so it
    // must run right after StylesIn and only when something was found.
    if (text_.HasStyles()) {
        text_.StylesIn(start, end, runs_);
        if (!runs_.empty())
            AddStyles(start, end, text_.Fetch(start, end), formats);
    }
    if (linkFinder_)
        AddLinks(start, end, formats);
    return formats;
}

void TLazyTextView::AddStyles(std::size_t start, std::size_t end, const char* bytes,
                              QVector<QTextLayout::FormatRange>& formats) const {
    const QPalette& colours = palette();
    const BoxColours box{ToRgb(colours.color(QPalette::Text)),
                         ToRgb(colours.color(QPalette::Base))};
    for (const StyleRun& run : runs_) {
        QTextLayout::FormatRange range;
        // Run bounds are bytes from the text's start; made relative to the piece, they become
        // offsets in the piece's decoded text, the units QTextLayout counts.
        range.start = static_cast<int>(UnitsForBytes(bytes, end - start, run.Start - start));
        range.length =
            static_cast<int>(UnitsForBytes(bytes, end - start, run.End - start)) - range.start;
        range.format = StyleFormat(run.Style, box);
        formats.push_back(range);
    }
}

void TLazyTextView::AddLinks(std::size_t start, std::size_t end,
                             QVector<QTextLayout::FormatRange>& formats) const {
    // The finder sees the whole line around the piece's start, not just the piece: a long line is
    // cut into several pieces, and a link may cross from one into the next. Span offsets are
    // relative to lineStart.
    std::string line;
    std::size_t lineStart = 0;
    LineAround(start, line, lineStart);
    const std::vector<LinkSpan> spans = linkFinder_(line);
    if (spans.empty())
        return;
    const char* bytes = text_.Fetch(start, end);
    for (const LinkSpan& span : spans) {
        // Each span is clipped to the piece. With lineStart 100, a span over 10..30 and a piece
        // over 120..200, the range is bytes 120..130, the piece's first 10 bytes; a span wholly
        // outside the piece gives from >= to and is skipped.
        const std::size_t from = std::max(lineStart + span.Begin, start);
        const std::size_t to = std::min(lineStart + span.End, end);
        if (from >= to)
            continue;
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(UnitsForBytes(bytes, end - start, from - start));
        range.length =
            static_cast<int>(UnitsForBytes(bytes, end - start, to - start)) - range.start;
        // A link keeps its style's colour and only gains an underline in the palette's link
        // colour.
        range.format.setFontUnderline(true);
        range.format.setUnderlineColor(palette().color(QPalette::Link));
        formats.push_back(range);
    }
}

void TLazyTextView::LineAround(std::size_t byte, std::string& line, std::size_t& lineStart) const {
    // Looks back at most kMaxLinkLine bytes for the previous '\n'. With none there, the line is
    // taken to start kMaxLinkLine bytes back, so a longer line is seen only in part. With a '\n'
    // at byte 40, lineStart is 41.
    byte = std::min(byte, text_.Size());
    const std::size_t lowest = byte > kMaxLinkLine ? byte - kMaxLinkLine : 0;
    lineStart = lowest;
    if (byte > lowest) {
        const std::string_view before(text_.Fetch(lowest, byte), byte - lowest);
        const std::size_t lineBreak = before.rfind('\n');
        if (lineBreak != std::string_view::npos)
            lineStart = lowest + lineBreak + 1;
    }
    // Reads forward at most kMaxLinkLine bytes, up to the next '\n'; the '\r' of a CRLF break is
    // dropped so that no link ends in it.
    const std::size_t highest = std::min(text_.Size(), lineStart + kMaxLinkLine);
    line.clear();
    if (highest > lineStart) {
        const std::string_view after(text_.Fetch(lineStart, highest), highest - lineStart);
        line.assign(after.substr(0, after.find('\n')));
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

bool TLazyTextView::LinkHolds(std::size_t byte) const {
    // The finder runs on the byte's own line, and InLink tests the byte's offset in that line
    // against the spans.
    if (!linkFinder_ || byte >= text_.Size())
        return false;
    std::string line;
    std::size_t lineStart = 0;
    LineAround(byte, line, lineStart);
    return byte >= lineStart && InLink(linkFinder_(line), byte - lineStart);
}

std::optional<std::size_t> TLazyTextView::LinkByteAt(QPoint point) const {
    if (!linkFinder_ || text_.Size() == 0)
        return std::nullopt;
    bool beyond = false;
    // CursorOnCharacter takes the character under the point, not the nearest gap. A point right of
    // the row's text or below it is refused, since its place there is the row's end, which could
    // still fall inside a link.
    const Position place = PositionAt(point, QTextLine::CursorOnCharacter, &beyond);
    const std::size_t byte = ByteOf(place);
    if (beyond || !LinkHolds(byte))
        return std::nullopt;
    return byte;
}

// A caret right after a link's last character still counts as on it.
bool TLazyTextView::OpenLinkAtCaret() {
    const std::size_t caret = ByteOf(cursor_);
    // At byte 0 the same byte is tried twice.
    for (const std::size_t byte : {caret, caret > 0 ? caret - 1 : caret}) {
        if (LinkHolds(byte)) {
            emit OpenLinkRequested(byte);
            return true;
        }
    }
    return false;
}

void TLazyTextView::ShowLinkCursor(QPoint point, Qt::KeyboardModifiers modifiers) {
    // The hand shows only with Ctrl held over a link; Ctrl over plain text keeps the I-beam.
    const bool overLink = (modifiers & Qt::ControlModifier) && LinkByteAt(point);
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void TLazyTextView::keyReleaseEvent(QKeyEvent* event) {
    // Ctrl is taken out of the modifiers so the cursor is judged as with Ctrl up, dropping the
    // hand at once.
    if (event->key() == Qt::Key_Control)
        ShowLinkCursor(viewport()->mapFromGlobal(QCursor::pos()),
                       event->modifiers() & ~Qt::ControlModifier);
    event->accept();
}
