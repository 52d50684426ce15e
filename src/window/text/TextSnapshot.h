#pragma once
// A box's text as it stood at one moment, readable from another thread while the box goes
// on: being edited, growing with its capture, or replaced by a new run. It keeps the spans
// the text was made of: stretches of an output capture (which only grows, so the bytes it
// held stay as they were) and copies of the bytes held in memory (text handed over, and
// what edits added), which the box may free or move at any time.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class OutputCapture;

class TextSnapshot {
  public:
    // A stretch of the text: `Length` bytes from `From` of the capture, or of `Bytes`.
    struct Span {
        std::shared_ptr<const OutputCapture> Capture;
        std::shared_ptr<const std::string> Bytes;
        std::size_t From = 0;
        std::size_t Length = 0;
    };

    TextSnapshot() = default;
    // The text `bytes`.
    explicit TextSnapshot(std::string bytes);
    // Appends a stretch; empty ones are left out.
    void Add(Span span);

    std::size_t Size() const { return size_; }
    // Copies the bytes [from, from + size) (within Size()) into `out`.
    void Read(std::size_t from, std::size_t size, char* out) const;
    // All the bytes, as one text.
    std::string ReadAll() const;

    // The box shows each LF that no CR precedes as CR LF (a Windows EDIT control does),
    // so a copy of what the user sees writes them so.
    bool LfShownAsCrLf = false;

  private:
    std::vector<Span> spans_;
    std::vector<std::size_t> starts_; // where each span starts in the text
    std::size_t size_ = 0;
};
