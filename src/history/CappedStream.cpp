/*
 * Keeps a capped copy of a stream in one file. The first part of keepBytes goes to the file as it
 * arrives, and the last part goes to a ring file beside it. On Finish, a gap mark for the bytes in
 * between is written, followed by the ring's bytes in their order. Open comes first, then Add any
 * number of times, then Finish once; after a failure, later bytes are only counted.
 */
#include "CappedStream.h"

#include <algorithm>
#include <vector>

bool CappedStream::Open(const std::string& path, std::uint64_t keepBytes) {
    path_ = path;
    // The head takes the odd byte: keepBytes 5 gives head 3 and tail 2, and keepBytes 1 gives head
    // 1 and no tail at all.
    head_ = keepBytes - keepBytes / 2;
    tailSize_ = keepBytes / 2;
    return file_.Create(path);
}

void CappedStream::Add(const char* data, std::size_t size) {
    if (head_ > total_) {
        const std::size_t first = std::size_t(std::min<std::uint64_t>(size, head_ - total_));
        if (!failed_ && !file_.Append(data, first))
            failed_ = true;
        // total_ advances even when the write failed, so the split between head and tail stays
        // where it was set.
        total_ += first;
        data += first;
        size -= first;
    }
    if (size > 0)
        AddToTail(data, size);
}

void CappedStream::AddToTail(const char* data, std::size_t size) {
    total_ += size;
    if (tailSize_ == 0 || failed_)
        return;
    // The ring file is made only on the first byte past the head, so a stream that fits in the
    // head leaves none.
    if (!tail_.IsOpen() && !tail_.Create(path_ + ".tail")) {
        failed_ = true;
        return;
    }
    // Only the last tailSize_ bytes of what comes can stay.
    if (size > tailSize_) {
        // Skipped bytes still advance tailWritten_, so the ring position stays where they would
        // have put it.
        tailWritten_ += size - tailSize_;
        data += size - tailSize_;
        size = std::size_t(tailSize_);
    }
    while (size > 0) {
        const std::uint64_t at = tailWritten_ % tailSize_;
        const std::size_t part = std::size_t(std::min<std::uint64_t>(size, tailSize_ - at));
        if (!tail_.WriteAt(at, data, part)) {
            failed_ = true;
            return;
        }
        tailWritten_ += part;
        data += part;
        size -= part;
    }
}

void CappedStream::Finish() {
    if (tail_.IsOpen() && !failed_) {
        const std::uint64_t kept = std::min(tailWritten_, tailSize_);
        // Everything past the head that the ring no longer holds: head 3, tail 4 and total 20 give
        // kept 4 and leftOut 13.
        const std::uint64_t leftOut = total_ - head_ - kept;
        if (leftOut > 0) {
            gap_ = {head_, leftOut};
            const std::string mark = GapMark(leftOut);
            failed_ = !file_.Append(mark.data(), mark.size());
        }
        // The ring's oldest byte is where the next would have gone.
        const std::uint64_t oldest = tailWritten_ > tailSize_ ? tailWritten_ % tailSize_ : 0;
        std::vector<char> buffer(std::size_t(std::min<std::uint64_t>(kept, 1 << 20)));
        for (std::uint64_t copied = 0; copied < kept && !failed_;) {
            // With tail 4 and tailWritten 6, oldest is 2 and the bytes are copied from positions
            // 2, 3, 0, 1.
            const std::uint64_t at = (oldest + copied) % tailSize_;
            const std::size_t part = std::size_t(
                std::min<std::uint64_t>({kept - copied, tailSize_ - at, buffer.size()}));
            failed_ = !tail_.ReadAt(at, buffer.data(), part) || !file_.Append(buffer.data(), part);
            copied += part;
        }
    }
    tail_.Close();
    file_.Close();
    // Removed even after a failure, so no ring file stays beside the output.
    if (tailSize_ > 0)
        RemoveTree(path_ + ".tail");
}
