/*
 * Callers add pieces under lock_ and block while queued_ has reached kMaxQueuedBytes. The writer
 * thread, started in the constructor, pops pieces in arrival order and hands each one to the
 * recorder with the lock released, then frees its bytes from queued_. Drain sets ending_, after
 * which Add no longer blocks; the writer still empties the deque before it returns and is joined.
 */
#include "RecordingQueue.h"

#include "QuietThread.h"

RecordingQueue::RecordingQueue(RunRecorder& recorder) : recorder_(recorder) {
    writer_ = StartQuietThread([this] { Write(); });
}

RecordingQueue::~RecordingQueue() {
    Drain();
}

void RecordingQueue::Add(bool error, const char* data, std::size_t size) {
    std::unique_lock<std::mutex> guard(lock_);
    // The cap is tested before adding, so a large piece can push queued_ past it: 31 MiB queued
    // plus a 4 MiB piece gives 35 MiB.
    changed_.wait(guard, [&] { return queued_ < kMaxQueuedBytes || ending_; });
    pieces_.push_back({error, std::string(data, size)});
    queued_ += size;
    changed_.notify_all();
}

void RecordingQueue::Write() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        changed_.wait(guard, [&] { return !pieces_.empty() || ending_; });
        if (pieces_.empty())
            return; // ending, and nothing waits
        Piece piece = std::move(pieces_.front());
        pieces_.pop_front();
        // Unlocked while the recorder writes, so Add can keep queuing meanwhile.
        guard.unlock();
        if (piece.Error)
            recorder_.AddError(piece.Bytes.data(), piece.Bytes.size());
        else
            recorder_.AddOutput(piece.Bytes.data(), piece.Bytes.size());
        guard.lock();
        queued_ -= piece.Bytes.size();
        changed_.notify_all();
    }
}

void RecordingQueue::Drain() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        ending_ = true;
        changed_.notify_all();
    }
    if (writer_.joinable())
        writer_.join();
}
