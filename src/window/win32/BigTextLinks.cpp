// Links in the large-text view: found in the lines drawn (each line asked once while its
// text stays the same), opened by Ctrl+click, the hand cursor over them while Ctrl is held.
#include "BigTextView.h"

#include <algorithm>

namespace {

// Lines drawn keep their links up to this many; then the cache starts again.
constexpr std::size_t kCachedLinkLines = 1024;

bool ControlHeld() {
    return GetKeyState(VK_CONTROL) < 0;
}

} // namespace

void BigTextView::SetLinks(LinkSource source, LinkOpener opener) {
    linkSource_ = std::move(source);
    linkOpener_ = std::move(opener);
    linkLines_.clear();
    Repaint();
}

bool BigTextView::LineAround(std::size_t offset, std::string& line, std::size_t& lineStart) {
    if (offset > text_.Size())
        return false;
    text_.IndexTo(offset);
    Piece piece = text_.PieceAt(offset);
    const std::size_t around = piece.Start;
    while (!text_.StartsLine(piece.Start) && piece.Number > 0 &&
           around - piece.Start < kLinkLineBytes)
        piece = text_.Previous(piece);
    lineStart = piece.Start;
    line.clear();
    for (;;) {
        line += text_.PieceBytes(piece.Start);
        if (text_.EndsLine(piece.Start) || text_.IsLast(piece) ||
            lineStart + line.size() >= offset + kLinkLineBytes)
            break;
        piece = text_.Next(piece);
    }
    return true;
}

// The links of the line that holds `offset` (ranges of the line), from the cache while the
// line's text is the same; nullptr when there is no such line.
const std::vector<std::pair<std::size_t, std::size_t>>*
BigTextView::LinksOfLineAt(std::size_t offset, std::size_t& lineStart) {
    std::string line;
    if (!linkSource_ || !LineAround(offset, line, lineStart))
        return nullptr;
    auto cached = linkLines_.find(lineStart);
    if (cached == linkLines_.end() || cached->second.Text != line) {
        if (linkLines_.size() >= kCachedLinkLines)
            linkLines_.clear();
        std::vector<std::pair<std::size_t, std::size_t>> links = linkSource_(line);
        cached = linkLines_.insert_or_assign(lineStart, LinkLine{line, std::move(links)}).first;
    }
    return &cached->second.Links;
}

void BigTextView::AddLinksOf(const Shown& shown,
                             std::vector<std::pair<std::size_t, std::size_t>>& out) {
    std::size_t lineStart = 0;
    const auto* links = LinksOfLineAt(shown.At.Start, lineStart);
    if (!links)
        return;
    for (const auto& [begin, end] : *links) {
        const std::pair<std::size_t, std::size_t> link{lineStart + begin, lineStart + end};
        if (std::find(out.begin(), out.end(), link) == out.end())
            out.push_back(link);
    }
}

bool BigTextView::LinkAt(std::size_t offset) {
    std::size_t lineStart = 0;
    const auto* links = LinksOfLineAt(offset, lineStart);
    if (!links || offset < lineStart)
        return false;
    const std::size_t inLine = offset - lineStart;
    return std::any_of(links->begin(), links->end(), [&](const auto& link) {
        return link.first <= inLine && inLine < link.second;
    });
}

// A click lands on the character boundary nearest to it: the character under it is the
// one after that boundary or the one before.
bool BigTextView::OpenLinkAtPoint(POINT point) {
    if (!linkOpener_)
        return false;
    const std::size_t at = ByteAt(point);
    if (LinkAt(at))
        return linkOpener_(at);
    return at > 0 && LinkAt(at - 1) && linkOpener_(at - 1);
}

// The hand over a link while Ctrl is held, as browsers and editors show it.
bool BigTextView::LinkCursor() {
    if (!linkSource_ || !ControlHeld())
        return false;
    if (!UnderMouse())
        return false;
    POINT point = {};
    GetCursorPos(&point);
    ScreenToClient(window_, &point);
    const std::size_t at = ByteAt(point);
    if (!LinkAt(at) && !(at > 0 && LinkAt(at - 1)))
        return false;
    SetCursor(LoadCursorA(nullptr, IDC_HAND));
    return true;
}

bool BigTextView::UnderMouse() const {
    POINT point = {};
    return GetCursorPos(&point) && WindowFromPoint(point) == window_;
}
