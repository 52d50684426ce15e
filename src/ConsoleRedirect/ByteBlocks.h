#pragma once
// Bytes read in pieces of unknown total size. They are read straight into blocks that
// grow geometrically and are neither initialised nor moved while reading, and joined
// once at the end into a text of the exact size: every byte is touched twice, however
// large the total, and no read waits for a reallocation.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class ByteBlocks {
  public:
    // Free room at the end of the last block, at least one byte.
    char* Room(std::size_t& size);
    // Takes `count` bytes just written into the room.
    void Commit(std::size_t count);
    // Appends all bytes to `text` and frees the blocks.
    void AppendTo(std::string& text);

  private:
    struct Block {
        std::unique_ptr<char[]> Data;
        std::size_t Capacity;
        std::size_t Used;
    };
    std::vector<Block> blocks_;
    std::size_t total_ = 0;
};
