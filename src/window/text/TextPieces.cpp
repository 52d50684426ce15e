#include "TextPieces.h"

#include <algorithm>

void TextPieces::Reset(std::size_t originalSize) {
    spans_.clear();
    added_.clear();
    added_.shrink_to_fit();
    if (originalSize > 0)
        spans_.push_back(Span{false, 0, originalSize});
    edited_ = false;
    Renumber();
}

void TextPieces::Grow(std::size_t originalSize) {
    if (!edited_ && originalSize != size_)
        Reset(originalSize);
}

void TextPieces::Replace(std::size_t at, std::size_t removed, std::string_view inserted) {
    at = std::min(at, size_);
    removed = std::min(removed, size_ - at);
    if (removed == 0 && inserted.empty())
        return;
    std::vector<Span> result;
    result.reserve(spans_.size() + 2);
    const auto add = [&result](const Span& span) {
        if (span.Length > 0)
            result.push_back(span);
    };
    const std::size_t cutEnd = at + removed;
    bool placed = false;
    const auto place = [&] {
        if (placed || inserted.empty()) {
            placed = true;
            return;
        }
        placed = true;
        // Typing goes on where the last added stretch ended: that piece just grows.
        if (!result.empty() && result.back().Added &&
            result.back().From + result.back().Length == added_.size())
            result.back().Length += inserted.size();
        else
            result.push_back(Span{true, added_.size(), inserted.size()});
        added_.append(inserted.data(), inserted.size());
    };
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        const Span& span = spans_[i];
        const std::size_t start = starts_[i];
        const std::size_t end = start + span.Length;
        if (start < at)
            add(Span{span.Added, span.From, std::min(end, at) - start});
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

std::size_t TextPieces::SpanAt(std::size_t at) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), at);
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

void TextPieces::Renumber() {
    starts_.resize(spans_.size());
    size_ = 0;
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        starts_[i] = size_;
        size_ += spans_[i].Length;
    }
}
