#include "ByteBuffer.posix.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace {

constexpr std::size_t kFirstCapacity = 256 << 10;
constexpr std::size_t kLeastRoom = 64 << 10;
// Huge pages are asked for from here on: below it a few small pages cost less than
// one huge one.
constexpr std::size_t kHugeFrom = 4 << 20;
constexpr std::uintptr_t kHugePage = 2 << 20;
constexpr std::size_t kEventStride = 8 << 20; // bytes copied between two event calls

std::uintptr_t Address(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// Asks for huge pages on the whole huge pages inside [start, start + length). Only
// advice: where the system has none, pages stay small.
void AdviseHugePages(const char* start, std::size_t length) {
    if (length < kHugeFrom)
        return;
    const std::uintptr_t begin = (Address(start) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (Address(start) + length) & ~(kHugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

ByteBuffer::~ByteBuffer() {
    Release();
}

char* ByteBuffer::Room(std::size_t& size) {
    if (capacity_ - size_ < kLeastRoom)
        Grow(std::max(capacity_ * 2, kFirstCapacity));
    size = capacity_ - size_;
    return data_ + size_;
}

void ByteBuffer::Grow(std::size_t capacity) {
    void* grown = data_ ? ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE)
                        : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                 MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grown == MAP_FAILED)
        throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
    AdviseHugePages(data_, capacity_);
}

void ByteBuffer::MoveTo(std::string& text, const std::function<void()>& between) {
    text.clear();
    text.reserve(size_);
    // The text's pages are not touched yet; they are what the copy touches first.
    AdviseHugePages(text.data(), size_);
    // Copied up to each huge-page boundary of the buffer, which is then unmapped: the
    // pages just freed are the ones the text's next pages are likely to be made from.
    while (size_ > 0) {
        const std::uintptr_t boundary = (Address(data_) + kHugePage) & ~(kHugePage - 1);
        const std::size_t stretch = boundary - Address(data_);
        if (size_ < stretch) {
            text.append(data_, size_);
            break;
        }
        text.append(data_, stretch);
        ::munmap(data_, stretch);
        data_ += stretch;
        capacity_ -= stretch;
        size_ -= stretch;
        if (between && text.size() % kEventStride < stretch)
            between();
    }
    Release();
}

void ByteBuffer::Release() {
    if (capacity_ > 0)
        ::munmap(data_, capacity_);
    data_ = nullptr;
    capacity_ = 0;
    size_ = 0;
}
