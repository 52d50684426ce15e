#pragma once
// What the pipes' readers have read and the caller's thread has not yet handed over: one
// queue for both streams, in the order of the reads. Each chunk is timed as it is queued,
// under the queue's lock, so the queue's order and the times agree even when two readers
// return at once. Memory is bounded: a reader waits for room before its next read while
// more than the bound is held, counting the chunks taken but not yet handed over.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

enum class OutputStream { Output = 0, Error = 1 };

struct OutputChunk {
    OutputStream From = OutputStream::Output;
    std::string Bytes;
    std::chrono::steady_clock::time_point ReadAt;
};

class ChunkQueue {
  public:
    using Clock = std::chrono::steady_clock;

    explicit ChunkQueue(std::size_t bound) : bound_(bound) {}

    // Reader side. Waits while more than the bound is held; false once the readers are
    // to stop.
    bool WaitForRoom();
    // Queues a chunk. True when the taker should be woken: the queue was empty.
    bool Push(OutputStream from, std::string bytes);
    // The stream has reached its end (or failed). True: wake the taker.
    bool MarkEnded(OutputStream from);

    // Taker side. Moves every queued chunk to `chunks`; they stay counted until Release.
    void TakeAll(std::deque<OutputChunk>& chunks);
    // `size` bytes taken have been handed over.
    void Release(std::size_t size);
    bool Ended(OutputStream from) const;
    bool BothEnded() const;
    // When the last read returned (the start when none did yet).
    Clock::time_point LastRead() const;
    std::size_t MostHeld() const;

    // The readers are to stop: wakes one waiting for room.
    void Stop();
    bool Stopping() const;

  private:
    const std::size_t bound_;
    mutable std::mutex lock_;
    std::condition_variable room_;
    std::deque<OutputChunk> chunks_;
    std::size_t held_ = 0;
    std::size_t mostHeld_ = 0;
    bool ended_[2] = {false, false};
    bool stopping_ = false;
    Clock::time_point lastRead_ = Clock::now();
};
