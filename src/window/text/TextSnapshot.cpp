#include "TextSnapshot.h"

#include "OutputCapture.h"
#include "OutputText.h"

#include <algorithm>
#include <cstring>
#include <iterator>

TextSnapshot::TextSnapshot(std::string bytes) {
    const std::size_t length = bytes.size();
    Add(Span{nullptr, std::make_shared<const std::string>(std::move(bytes)), 0, length});
}

void TextSnapshot::Add(Span span) {
    if (span.Length == 0)
        return;
    starts_.push_back(size_);
    size_ += span.Length;
    spans_.push_back(std::move(span));
}

void TextSnapshot::Read(std::size_t from, std::size_t size, char* out) const {
    auto after = std::upper_bound(starts_.begin(), starts_.end(), from);
    std::size_t index = static_cast<std::size_t>(std::distance(starts_.begin(), after)) - 1;
    while (size > 0) {
        const Span& span = spans_[index];
        const std::size_t within = from - starts_[index];
        const std::size_t take = std::min(size, span.Length - within);
        if (span.Capture)
            span.Capture->Read(span.From + within, take, out);
        else
            std::memcpy(out, span.Bytes->data() + span.From + within, take);
        out += take;
        from += take;
        size -= take;
        ++index;
    }
}

std::string TextSnapshot::ReadAll() const {
    std::string all(size_, '\0');
    if (size_ > 0)
        Read(0, size_, all.data());
    return all;
}

std::shared_ptr<TextSnapshot> OutputText::Snapshot() const {
    auto snapshot = std::make_shared<TextSnapshot>();
    // Of the bytes in memory only those the text still uses are copied.
    for (const TextPieces::Span& span : text_.SpansOf(0, size_)) {
        if (span.Added) {
            snapshot->Add(
                {nullptr,
                 std::make_shared<const std::string>(text_.AddedBytes(span.From), span.Length), 0,
                 span.Length});
        } else if (capture_) {
            snapshot->Add({capture_, nullptr, span.From, span.Length});
        } else {
            snapshot->Add({nullptr,
                           std::make_shared<const std::string>(bytes_, span.From, span.Length), 0,
                           span.Length});
        }
    }
    return snapshot;
}
