// The large-text view's styled text: the style runs it is given and the few fonts they
// draw with.
#include "BigTextView.h"

#include <algorithm>

namespace {

// Links show in the blue that browsers use for them, made readable on what is behind.
constexpr Rgb kLinkColour{0, 102, 204};
// A find's match highlight (BigTextPaint.cpp's brush).
constexpr Rgb kMatchColour{0xFF, 0xE8, 0x6E};

// Splits a COLORREF into its three channels.
Rgb RgbOf(COLORREF colour) {
    return Rgb{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

COLORREF ColourRefOf(Rgb colour) {
    return RGB(colour.Red, colour.Green, colour.Blue);
}

// Returns the first range that holds at in its half-open [start, end), found by linear search. The
// null pointer is cast to the element's pointer type so that both return statements yield one
// type.
template <class Range, class Start, class End>
const auto* Covering(const Range& ranges, std::size_t at, Start start, End end) {
    for (const auto& range : ranges) {
        if (start(range) <= at && at < end(range))
            return &range;
    }
    return static_cast<decltype(&*std::begin(ranges))>(nullptr);
}

} // namespace

void BigTextView::SetStyles(std::vector<StyleRun> runs) {
    text_.SetStyles(std::move(runs));
    Repaint();
}

// The index has bit 1 for bold, 2 for italic and 4 for underline; for example, bold with underline
// is slot 5. Fonts are built lazily from font_'s shape. If creation fails, font_ is returned and
// the slot stays empty, so the next call tries again.
HFONT BigTextView::StyledFont(bool bold, bool italic, bool underline) {
    const int index = (bold ? 1 : 0) + (italic ? 2 : 0) + (underline ? 4 : 0);
    if (index == 0 || !font_)
        return font_;
    HFONT& font = styledFonts_[index];
    if (!font) {
        LOGFONTA shape = {};
        GetObjectA(font_, sizeof shape, &shape);
        // A font that is not bold keeps font_'s own weight rather than being set to normal.
        if (bold)
            shape.lfWeight = FW_BOLD;
        shape.lfItalic = italic ? TRUE : FALSE;
        shape.lfUnderline = underline ? TRUE : FALSE;
        font = CreateFontIndirectA(&shape);
    }
    return font ? font : font_;
}

// The slots are emptied so that the next StyledFont call builds its fonts again from the current
// font_.
void BigTextView::DropStyledFonts() {
    for (HFONT& font : styledFonts_) {
        if (font)
            DeleteObject(font);
        font = nullptr;
    }
}

std::vector<BigTextView::RowStretch> BigTextView::RowStretches(std::size_t base, std::size_t length,
                                                               std::size_t selectFrom,
                                                               std::size_t selectTo,
                                                               const Marks& marks) {
    // The selection is already row-relative; runs, links and matches are absolute, so cutAt clamps
    // them into the row.
    std::vector<std::size_t> cuts = {0, length, selectFrom, selectTo};
    const auto cutAt = [&](std::size_t start, std::size_t end) {
        cuts.push_back(std::clamp(start, base, base + length) - base);
        cuts.push_back(std::clamp(end, base, base + length) - base);
    };
    for (const StyleRun& run : marks.Styles)
        cutAt(run.Start, run.End);
    for (const auto& [start, end] : marks.Links)
        cutAt(start, end);
    for (const TextMatch& match : marks.Matches)
        cutAt(match.Start, match.Start + match.Length);
    // Every range boundary becomes a cut, so no range starts or ends inside a stretch, and testing
    // each stretch's first byte decides its flags for the whole stretch. For example, a 10-byte
    // row with selection 3 to 6 and a run from base+5 on gives cuts 0, 3, 5, 6, 10 and four
    // stretches.
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    std::vector<RowStretch> stretches;
    for (std::size_t i = 0; i + 1 < cuts.size() && cuts[i + 1] <= length; ++i) {
        RowStretch stretch;
        stretch.From = cuts[i];
        stretch.To = cuts[i + 1];
        const std::size_t at = base + stretch.From;
        if (const StyleRun* run = Covering(
                marks.Styles, at, [](const StyleRun& r) { return r.Start; },
                [](const StyleRun& r) { return r.End; }))
            stretch.Style = run->Style;
        stretch.Link = Covering(
                           marks.Links, at, [](const auto& link) { return link.first; },
                           [](const auto& link) { return link.second; }) != nullptr;
        stretch.Matched = Covering(
                              marks.Matches, at, [](const TextMatch& m) { return m.Start; },
                              [](const TextMatch& m) { return m.Start + m.Length; }) != nullptr;
        stretch.Selected = selectFrom <= stretch.From && stretch.From < selectTo;
        stretches.push_back(stretch);
    }
    return stretches;
}

BoxColours BigTextView::OwnColours() const {
    // Read-only as an EDIT control is: on the face colour.
    return BoxColours{RgbOf(GetSysColor(COLOR_WINDOWTEXT)),
                      RgbOf(GetSysColor(readOnly_ ? COLOR_BTNFACE : COLOR_WINDOW))};
}

// The selection's text colour wins; on a match or as a link the colour is made readable
// on the highlight it stands on.
COLORREF BigTextView::StretchTextColour(const RowStretch& stretch, const DrawnColours& colours,
                                        bool link) {
    // Selected text takes the system highlight text colour, whatever its style, link or match.
    if (stretch.Selected)
        return GetSysColor(COLOR_HIGHLIGHTTEXT);
    const Rgb behind = stretch.Matched ? kMatchColour : colours.Background;
    const Rgb text = link ? kLinkColour : colours.Text;
    if (!link && !stretch.Matched)
        return ColourRefOf(text);
    return ColourRefOf(ReadableOn(text, behind));
}

void BigTextView::DrawStretch(HDC dc, std::string_view row, std::size_t from, std::size_t to, int x,
                              int y, bool ownWidths) {
    if (from >= to)
        return;
    const char* text = row.data() + from;
    const auto length = static_cast<UINT>(to - from);
    // Without a styled font, the base font draws with its own advances.
    if (!ownWidths) {
        ExtTextOutA(dc, x, y, 0, nullptr, text, length, nullptr);
        return;
    }
    // One advance per byte: a double-byte character's whole width on its lead byte.
    std::vector<INT> advances(length, 0);
    for (std::size_t at = from; at < to;) {
        // CharLength is raised to at least 1 so that the walk always moves forward. Trail bytes
        // keep a zero advance.
        const std::size_t size = std::max<std::size_t>(1, CharLength(row.substr(at)));
        advances[at - from] = widths_.Of(row.substr(at, size));
        at += size;
    }
    ExtTextOutA(dc, x, y, 0, nullptr, text, length, advances.data());
}
