/*
 * Carries output chunks from reader threads to one consumer under one lock. A reader waits in
 * WaitForRoom, reads, then calls Push. The consumer calls TakeAll and later Release with the sizes
 * it handed over, which wakes waiting readers. held_ counts bytes pushed but not yet released, and
 * mostHeld_ keeps its peak. Stop wakes every waiting reader for good.
 */
#include "ChunkQueue.h"

#include <algorithm>
#include <iterator>

bool ChunkQueue::WaitForRoom() {
    std::unique_lock<std::mutex> held(lock_);
    // Room means held_ is at most bound_, so one push can pass the bound. For example, at a 4 MiB
    // bound with exactly 4 MiB held, a reader gets through, and its 256 KiB push makes 4.25 MiB.
    room_.wait(held, [this] { return stopping_ || held_ <= bound_; });
    return !stopping_;
}

bool ChunkQueue::Push(OutputStream from, std::string bytes) {
    std::lock_guard<std::mutex> held(lock_);
    lastRead_ = Clock::now();
    // True only when this chunk is the first one waiting.
    const bool wasEmpty = chunks_.empty();
    held_ += bytes.size();
    mostHeld_ = std::max(mostHeld_, held_);
    chunks_.push_back(OutputChunk{from, std::move(bytes), lastRead_});
    return wasEmpty;
}

bool ChunkQueue::MarkEnded(OutputStream from) {
    std::lock_guard<std::mutex> held(lock_);
    ended_[static_cast<int>(from)] = true;
    return true;
}

void ChunkQueue::TakeAll(std::deque<OutputChunk>& chunks) {
    std::lock_guard<std::mutex> held(lock_);
    if (chunks.empty())
        chunks.swap(chunks_);
    else {
        std::move(chunks_.begin(), chunks_.end(), std::back_inserter(chunks));
        chunks_.clear();
    }
}

void ChunkQueue::Release(std::size_t size) {
    {
        std::lock_guard<std::mutex> held(lock_);
        // The min keeps held_ from wrapping below zero when more is released than is held.
        held_ -= std::min(held_, size);
    }
    room_.notify_all();
}

bool ChunkQueue::Ended(OutputStream from) const {
    std::lock_guard<std::mutex> held(lock_);
    return ended_[static_cast<int>(from)];
}

bool ChunkQueue::BothEnded() const {
    std::lock_guard<std::mutex> held(lock_);
    return ended_[0] && ended_[1];
}

ChunkQueue::Clock::time_point ChunkQueue::LastRead() const {
    std::lock_guard<std::mutex> held(lock_);
    return lastRead_;
}

std::size_t ChunkQueue::MostHeld() const {
    std::lock_guard<std::mutex> held(lock_);
    return mostHeld_;
}

void ChunkQueue::Stop() {
    {
        std::lock_guard<std::mutex> held(lock_);
        stopping_ = true;
    }
    room_.notify_all();
}

bool ChunkQueue::Stopping() const {
    std::lock_guard<std::mutex> held(lock_);
    return stopping_;
}
