/*
 * Keeps the text as an ordered list of spans with a parallel list of their start offsets. Every
 * change rebuilds the span list, then Renumber recomputes starts_ and size_, which SpanAt
 * binary-searches and SpansOf walks. Replace with bytes appends them to added_ and hands one span
 * to the span form, so edits and spans put back share one splice. Once Replace has run, edited_
 * stays true until Reset, and Grow then leaves the text alone.
 */
#include "TextPieces.h"

#include <algorithm>

void TextPieces::Reset(std::size_t originalSize) {
    spans_.clear();
    added_.clear();
    // HeldBytes counts added_ by capacity, so the memory is asked back here, not only emptied.
    added_.shrink_to_fit();
    // An empty original gives no spans at all, so SpanAt must not be called while Size() is 0.
    if (originalSize > 0)
        spans_.push_back(Span{false, 0, originalSize});
    edited_ = false;
    Renumber();
}

void TextPieces::Grow(std::size_t originalSize) {
    // Any other size, smaller too, resets the text to the original's first bytes.
    if (!edited_ && originalSize != size_)
        Reset(originalSize);
}

void TextPieces::Replace(std::size_t at, std::size_t removed, std::string_view inserted) {
    std::vector<Span> spans;
    if (!inserted.empty()) {
        // The span starts where added_ ends before the append, so a following insertion's span
        // continues it and `add` merges the two.
        spans.push_back(Span{true, added_.size(), inserted.size()});
        added_.append(inserted.data(), inserted.size());
    }
    Replace(at, removed, spans);
}

void TextPieces::Replace(std::size_t at, std::size_t removed, const std::vector<Span>& inserted) {
    // Out-of-range positions are clamped: `at` to the end, `removed` to the bytes after `at`.
    at = std::min(at, size_);
    removed = std::min(removed, size_ - at);
    if (removed == 0 && inserted.empty())
        return;
    std::vector<Span> result;
    result.reserve(spans_.size() + inserted.size() + 2);
    // A span that goes on where the one before it ended in the same source joins it:
    // typing grows one piece rather than adding one per key.
    const auto add = [&result](const Span& span) {
        if (span.Length == 0)
            return;
        if (!result.empty() && result.back().Added == span.Added &&
            result.back().From + result.back().Length == span.From)
            result.back().Length += span.Length;
        else
            result.push_back(span);
    };
    const std::size_t cutEnd = at + removed;
    bool placed = false;
    const auto place = [&] {
        if (!placed) {
            for (const Span& span : inserted)
                add(span);
        }
        placed = true;
    };
    // Example: one original span of 10 bytes and Replace(4, 2, "xy") gives original 0+4, the added
    // span, then original 6+4.
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        const Span& span = spans_[i];
        const std::size_t start = starts_[i];
        const std::size_t end = start + span.Length;
        if (start < at)
            add(Span{span.Added, span.From, std::min(end, at) - start});
        // The inserted spans go after the first span that reaches `at`, also one ending exactly
        // there; the place() after the loop covers a text with no spans.
        if (end >= at)
            place();
        if (end > cutEnd) {
            const std::size_t from = std::max(start, cutEnd);
            add(Span{span.Added, span.From + (from - start), end - from});
        }
    }
    place();
    spans_ = std::move(result);
    edited_ = true;
    Renumber();
}

std::vector<TextPieces::Span> TextPieces::SpansOf(std::size_t from, std::size_t size) const {
    std::vector<Span> spans;
    from = std::min(from, size_);
    size = std::min(size, size_ - from);
    // Size 0 skips SpanAt, which needs from < Size().
    for (std::size_t index = size > 0 ? SpanAt(from) : spans_.size(); size > 0; ++index) {
        const Span& span = spans_[index];
        const std::size_t into = from - starts_[index];
        const std::size_t part = std::min(size, span.Length - into);
        spans.push_back(Span{span.Added, span.From + into, part});
        from += part;
        size -= part;
    }
    return spans;
}

std::size_t TextPieces::SpanAt(std::size_t at) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), at);
    // starts_[0] is 0 and `at` < Size(), so upper_bound never returns begin and the result never
    // wraps.
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

std::size_t TextPieces::HeldBytes() const {
    return spans_.capacity() * sizeof(Span) + starts_.capacity() * sizeof(std::size_t) +
           added_.capacity();
}

void TextPieces::Renumber() {
    starts_.resize(spans_.size());
    size_ = 0;
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        starts_[i] = size_;
        size_ += spans_[i].Length;
    }
}
