#pragma once
// Both output pipes read by threads of their own, into one ChunkQueue. Each reader reads
// its overlapped pipe end and waits for the read or for the stop event, so Finish wakes
// one blocked on a pipe that never ends (a process left behind holds it) and cancels its
// read before the buffer goes. The caller's thread waits on WakeEvent(), set once chunks
// or an end are queued.
#include "ChunkQueue.h"

#include "WinHandle.windows.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class PipeReaders {
  public:
    // The readers start at once and wait for their pipes: made before the child starts,
    // they are ready for its first words.
    explicit PipeReaders(std::size_t bound);
    ~PipeReaders() { Finish(); }
    PipeReaders(const PipeReaders&) = delete;
    PipeReaders& operator=(const PipeReaders&) = delete;

    // Reads the overlapped pipe ends `output` and `error` until their ends or Finish.
    void Begin(HANDLE output, HANDLE error);

    ChunkQueue& Queue() { return queue_; }
    HANDLE WakeEvent() const { return wake_.Get(); }
    // Stops both readers and waits for them.
    void Finish();

  private:
    void Read(OutputStream stream);

    ChunkQueue queue_;
    WinHandle wake_;
    WinHandle stop_;
    std::thread readers_[2];
    std::mutex startLock_;
    std::condition_variable started_;
    bool begun_ = false;
    HANDLE pipes_[2] = {nullptr, nullptr};
};
