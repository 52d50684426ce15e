#pragma once
// Bytes read in pieces of unknown total size, kept in one anonymous memory mapping that
// grows in place or is moved by the kernel (mremap) as it fills: the bytes are never
// copied while reading, and no doubling ever holds two copies. Large buffers ask for
// transparent huge pages, since first touching fresh memory page by page costs more
// than the reading itself on many machines (virtual machines above all).
#include <cstddef>
#include <functional>
#include <string>

class ByteBuffer {
  public:
    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Free room at the end, at least 64 KiB. Throws std::bad_alloc when the buffer
    // cannot grow.
    char* Room(std::size_t& size);
    // Takes `count` bytes just written into the room.
    void Commit(std::size_t count) { size_ += count; }
    std::size_t Size() const { return size_; }

    // Replaces `text` with the bytes and empties the buffer. The buffer's memory is
    // given back piece by piece as it is copied, so the two together hold little more
    // than the bytes once.
    // `between` (when set) is called after every few MiB copied, so a large output
    // does not hold up the window's events.
    void MoveTo(std::string& text, const std::function<void()>& between = {});

  private:
    void Grow(std::size_t capacity);
    void Release();

    char* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};
