#pragma once
// An edited text kept as pieces: stretches of the original bytes (which stay where they
// are, in memory or in a file) and of a buffer that only grows with what was added. An
// edit of any size costs a few pieces, never a copy of the text. Because neither source
// ever changes what it holds, a list of spans taken from the text stays valid and can be
// put back later: that is what undo keeps.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TextPieces {
  public:
    struct Span {
        bool Added = false;   // from the added buffer, else from the original
        std::size_t From = 0; // where it starts in its source
        std::size_t Length = 0;
    };

    // The text is the original's first `originalSize` bytes, unedited.
    void Reset(std::size_t originalSize);
    // An unedited text follows its original as it grows.
    void Grow(std::size_t originalSize);
    bool Edited() const { return edited_; }
    std::size_t Size() const { return size_; }

    // Replaces `removed` bytes at `at` with `inserted`.
    void Replace(std::size_t at, std::size_t removed, std::string_view inserted);
    // Replaces `removed` bytes at `at` with the spans (taken earlier by SpansOf).
    void Replace(std::size_t at, std::size_t removed, const std::vector<Span>& inserted);
    // The spans that make up the text's bytes [from, from + size).
    std::vector<Span> SpansOf(std::size_t from, std::size_t size) const;

    // The span holding byte `at` (< Size()), and where it starts in the text.
    std::size_t SpanAt(std::size_t at) const;
    const Span& SpanNumber(std::size_t index) const { return spans_[index]; }
    std::size_t SpanStart(std::size_t index) const { return starts_[index]; }
    const char* AddedBytes(std::size_t from) const { return added_.data() + from; }
    // Memory held for the pieces and the added bytes.
    std::size_t HeldBytes() const;

  private:
    void Renumber();

    std::vector<Span> spans_;
    std::vector<std::size_t> starts_;
    std::string added_;
    std::size_t size_ = 0;
    bool edited_ = false;
};
