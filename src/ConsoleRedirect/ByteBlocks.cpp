/*
 * Room hands out the free tail of the newest block and adds a block when that block is full.
 * Commit counts the bytes a read wrote there. AppendTo joins every block into the text once and
 * leaves the object empty for reuse.
 */
#include "ByteBlocks.h"

#include <algorithm>

namespace {

constexpr std::size_t kFirstBlock = 64 << 10;
constexpr std::size_t kLargestBlock = 16 << 20;

} // namespace

char* ByteBlocks::Room(std::size_t& size) {
    if (blocks_.empty() || blocks_.back().Used == blocks_.back().Capacity) {
        // Block sizes double from 64 KiB (128 KiB, 256 KiB, …) up to 16 MiB, and every later block
        // stays at 16 MiB.
        std::size_t capacity =
            blocks_.empty() ? kFirstBlock : std::min(blocks_.back().Capacity * 2, kLargestBlock);
        blocks_.push_back({std::unique_ptr<char[]>(new char[capacity]), capacity, 0});
    }
    Block& last = blocks_.back();
    size = last.Capacity - last.Used;
    return last.Data.get() + last.Used;
}

void ByteBlocks::Commit(std::size_t count) {
    blocks_.back().Used += count;
    total_ += count;
}

void ByteBlocks::AppendTo(std::string& text) {
    text.reserve(text.size() + total_);
    for (const Block& block : blocks_)
        text.append(block.Data.get(), block.Used);
    blocks_.clear();
    total_ = 0;
}
