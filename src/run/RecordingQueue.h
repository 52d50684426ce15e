#pragma once
// The job's output on its way into the history, written by a thread of its own: writing a
// large output into files costs about as much as the run itself on a machine that takes
// fresh memory slowly, and so it runs beside the passing on of the output instead of
// after each piece. At most kMaxQueuedBytes wait; past that the job's output waits.
#include "RunHistory.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class RecordingQueue {
  public:
    static constexpr std::size_t kMaxQueuedBytes = std::size_t(32) << 20;

    explicit RecordingQueue(RunRecorder& recorder);
    // Writes what waits, then ends the thread.
    ~RecordingQueue();
    RecordingQueue(const RecordingQueue&) = delete;
    RecordingQueue& operator=(const RecordingQueue&) = delete;

    void AddOutput(const char* data, std::size_t size) { Add(false, data, size); }
    void AddError(const char* data, std::size_t size) { Add(true, data, size); }
    // Waits until everything queued is written and the thread has ended.
    void Drain();

  private:
    struct Piece {
        bool Error;
        std::string Bytes;
    };
    void Add(bool error, const char* data, std::size_t size);
    void Write();

    RunRecorder& recorder_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Piece> pieces_;
    std::size_t queued_ = 0;
    bool ending_ = false;
    std::thread writer_;
};
