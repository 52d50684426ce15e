#pragma once
// Hands the readers' chunks over on the caller's thread, in the order they were read: to
// the timed sinks, the plain sinks, or the texts kept for the caller.
#include "ChunkQueue.h"
#include "ConsoleRedirect.h"

#include <functional>

class OutputHandOver {
  public:
    // Keeps a stream's bytes in its text, for a stream without a sink.
    using Keep = std::function<void(OutputStream from, const char* data, std::size_t size)>;

    OutputHandOver(const RunHooks& hooks, ChunkQueue& queue, Keep keep)
        : hooks_(hooks), queue_(queue), keep_(std::move(keep)) {}

    // Everything queued now; what arrives meanwhile waits for the next call, so that a
    // flood cannot hold up the caller's messages or a stop.
    void HandOverQueued();
    // Bytes the caller's thread read itself.
    void HandOver(OutputStream from, const char* data, std::size_t size,
                  ChunkQueue::Clock::time_point readAt);

  private:
    const RunHooks& hooks_;
    ChunkQueue& queue_;
    Keep keep_;
    std::deque<OutputChunk> taken_;
};
