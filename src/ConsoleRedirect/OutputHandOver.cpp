/*
 * Hands each chunk read from the child's streams to the caller's hooks in queue order. A timed
 * hook is preferred over a plain hook, and keep_ receives the bytes when neither hook is set.
 */
#include "OutputHandOver.h"

void OutputHandOver::HandOverQueued() {
    queue_.TakeAll(taken_);
    while (!taken_.empty()) {
        OutputChunk chunk = std::move(taken_.front());
        taken_.pop_front();
        HandOver(chunk.From, chunk.Bytes.data(), chunk.Bytes.size(), chunk.ReadAt);
        const std::size_t size = chunk.Bytes.size();
        // The chunk's memory is freed before its size is given back to the queue, so only the
        // pending chunks are counted.
        chunk.Bytes = std::string();
        queue_.Release(size);
    }
}

void OutputHandOver::HandOver(OutputStream from, const char* data, std::size_t size,
                              ChunkQueue::Clock::time_point readAt) {
    const bool errors = from == OutputStream::Error;
    if (const TimedOutputSink& timed = errors ? hooks_.OnErrorAt : hooks_.OnOutputAt)
        timed(data, size, readAt);
    else if (const OutputSink& sink = errors ? hooks_.OnError : hooks_.OnOutput)
        sink(data, size);
    else
        keep_(from, data, size);
}
