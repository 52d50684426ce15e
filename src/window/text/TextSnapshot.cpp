/*
 * Builds a snapshot as an ordered list of spans, each either a stretch of an output capture or a
 * shared copy of bytes, while starts_ records where each span begins in the whole text. Reads
 * binary-search starts_ for the span holding their first byte, then walk forward span by span.
 * OutputText::Snapshot fills one from the text's pieces: it copies the bytes held in memory and
 * refers to the capture for bytes that no longer change.
 */
#include "TextSnapshot.h"

#include "OutputCapture.h"
#include "OutputText.h"

#include <algorithm>
#include <cstring>
#include <iterator>

TextSnapshot::TextSnapshot(std::string bytes) {
    const std::size_t length = bytes.size();
    // The whole string becomes one span over a shared copy; an empty string adds nothing, so
    // Size() stays 0.
    Add(Span{nullptr, std::make_shared<const std::string>(std::move(bytes)), 0, length});
}

void TextSnapshot::Add(Span span) {
    // Leaving out empty spans keeps starts_ strictly increasing, so the upper_bound search in the
    // readers lands on the one span that holds a byte.
    if (span.Length == 0)
        return;
    // Spans of 5 and 3 bytes give starts_ {0, 5} and size_ 8.
    starts_.push_back(size_);
    size_ += span.Length;
    spans_.push_back(std::move(span));
}

void TextSnapshot::Read(std::size_t from, std::size_t size, char* out) const {
    std::string ignored;
    ReadChecked(from, size, out, ignored);
}

bool TextSnapshot::ReadChecked(std::size_t from, std::size_t size, char* out,
                               std::string& error) const {
    bool whole = true;
    // The span before the first one starting after `from` holds `from`: with starts_ {0, 5} and
    // from 6, after is the end, index 1 and within 1.
    auto after = std::upper_bound(starts_.begin(), starts_.end(), from);
    std::size_t index = static_cast<std::size_t>(std::distance(starts_.begin(), after)) - 1;
    while (size > 0) {
        const Span& span = spans_[index];
        const std::size_t within = from - starts_[index];
        // Only the first span is read from its middle; every later pass starts at within 0.
        const std::size_t take = std::min(size, span.Length - within);
        // A failing capture read does not stop the loop: the other spans are still copied, and the
        // result turns false.
        if (span.Capture)
            whole = span.Capture->ReadChecked(span.From + within, take, out, error) && whole;
        else
            std::memcpy(out, span.Bytes->data() + span.From + within, take);
        out += take;
        from += take;
        size -= take;
        ++index;
    }
    return whole;
}

// Returns how many bytes from `from` can be read in one go: either a run that a capture's file
// holds, with descriptor and fileOffset set, or a run that no file backs, which ends before the
// next file run.
std::size_t TextSnapshot::FileStretch(std::size_t from, std::size_t size, int& descriptor,
                                      std::uint64_t& fileOffset) const {
    descriptor = -1;
    fileOffset = 0;
    auto after = std::upper_bound(starts_.begin(), starts_.end(), from);
    std::size_t index = static_cast<std::size_t>(std::distance(starts_.begin(), after)) - 1;
    std::size_t alike = 0;
    // Spans outside any file run on together; a file's stretch stands alone.
    while (alike < size && index < spans_.size()) {
        const Span& span = spans_[index];
        const std::size_t within = from + alike - starts_[index];
        const std::size_t rest = std::min(size - alike, span.Length - within);
        int spanDescriptor = -1;
        std::uint64_t spanOffset = 0;
        const std::size_t part =
            span.Capture
                ? span.Capture->FileStretch(span.From + within, rest, spanDescriptor, spanOffset)
                : rest;
        // A file run met after other bytes ends the count, so the next call returns it on its own.
        if (spanDescriptor >= 0) {
            if (alike == 0) {
                descriptor = spanDescriptor;
                fileOffset = spanOffset;
                return part;
            }
            break;
        }
        alike += part;
        if (part < rest)
            break; // a file's stretch follows within this span
        ++index;
    }
    return alike;
}

std::string TextSnapshot::ReadAll() const {
    // The string is sized first so that Read can write into it; an empty snapshot skips the read.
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
        } else if (decoded_ && span.From + span.Length > committed_) {
            // The tail as it stands now is copied: the decoded output goes on changing it.
            const std::size_t inCapture = span.From < committed_ ? committed_ - span.From : 0;
            // For a span with From 90 and Length 20, and committed_ 100, ten bytes come from the
            // capture and ten from tail_ at 0; a span wholly past committed_ gets an empty capture
            // span, which Add drops.
            snapshot->Add({capture_, nullptr, span.From, inCapture});
            const std::size_t tailFrom = span.From + inCapture - committed_;
            snapshot->Add(
                {nullptr,
                 std::make_shared<const std::string>(tail_, tailFrom, span.Length - inCapture), 0,
                 span.Length - inCapture});
        } else if (capture_) {
            // Referring to the capture keeps the snapshot small whatever the span's length.
            snapshot->Add({capture_, nullptr, span.From, span.Length});
        } else {
            // With no capture, the text handed over lives in bytes_, which may be freed, so its
            // part is copied.
            snapshot->Add({nullptr,
                           std::make_shared<const std::string>(bytes_, span.From, span.Length), 0,
                           span.Length});
        }
    }
    return snapshot;
}
