#pragma once
// One output stream of a running job, kept as its box will show it: line breaks made
// uniform as the bytes arrive (CR LF, lone CR and lone LF each become LF), held in memory
// up to a limit and beyond it in an unlinked temporary file, so that an endless output
// never exhausts memory. A view reads it while it grows, also from another thread.
#include <cstddef>
#include <string>

class OutputCapture {
  public:
    static constexpr std::size_t kDefaultMemoryLimit = std::size_t(64) << 20;

    explicit OutputCapture(std::size_t memoryLimit = kDefaultMemoryLimit);
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // Takes bytes as they arrive. A CR at the end is held until the next byte shows
    // whether an LF follows. Returns false once the temporary file cannot be written (the
    // disk is full): what was kept stays readable, later bytes are dropped, and Error()
    // says why.
    bool Append(const char* data, std::size_t size);
    // The stream has ended: a held CR becomes LF.
    void Finish();

    // Bytes kept so far (a held CR not counted).
    std::size_t Size() const;
    // Copies `size` bytes from `offset` (within Size()) into `out`.
    void Read(std::size_t offset, std::size_t size, char* out) const;
    // The bytes [offset, offset + size) where they lie in memory, or nullptr when not all
    // of them are held there. The bytes in memory never move: the pointer stays valid for
    // the capture's life.
    const char* Peek(std::size_t offset, std::size_t size) const;
    // The whole text; for outputs small enough to be held as one text.
    std::string Text() const;
    // Whether the bytes went to the temporary file.
    bool Spilled() const;
    // Why the temporary file could not be written (the system's message); empty while
    // all is well.
    std::string Error() const;

  private:
    struct State;
    State* state_;
};
