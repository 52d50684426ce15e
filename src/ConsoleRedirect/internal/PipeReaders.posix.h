#pragma once
// Both output pipes read by threads of their own, into one ChunkQueue. The caller's
// thread waits on WakeDescriptor() (readable once chunks or an end are queued) and hands
// the chunks over; Finish (and the destructor, on every way out) stops and joins both
// readers, waking one blocked in its wait for data or for room.
#include "ChunkQueue.h"

#include "Descriptor.posix.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class PipeReaders {
  public:
    // The readers start at once and wait for their pipes: made before the child starts,
    // they are ready for its first words, which a reader that came up late would find
    // beside the other stream's later ones.
    explicit PipeReaders(std::size_t bound);
    ~PipeReaders() { Finish(); }
    PipeReaders(const PipeReaders&) = delete;
    PipeReaders& operator=(const PipeReaders&) = delete;

    // Reads `output` and `error` (non-blocking descriptors; a closed one counts as ended)
    // until their ends or Finish.
    void Begin(const Descriptor& output, const Descriptor& error);

    ChunkQueue& Queue() { return queue_; }
    int WakeDescriptor() const { return wakeRead_.Get(); }
    // Empties the wake-up pipe; call before taking the queue's chunks.
    void ClearWake();
    // Stops both readers and waits for them. Bytes still in the pipes stay there.
    void Finish();

  private:
    void Read(OutputStream stream);
    void Wake();

    ChunkQueue queue_;
    Descriptor wakeRead_, wakeWrite_;
    Descriptor stopRead_, stopWrite_;
    std::thread readers_[2];
    // Each reader's descriptor, and its start, given by Begin.
    std::mutex startLock_;
    std::condition_variable started_;
    bool begun_ = false;
    int fds_[2] = {-1, -1};
};
