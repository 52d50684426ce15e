#pragma once
// When a job's output arrived, and on which stream: the order in which the two output
// captures grew. Each entry is one stretch of arrivals: the bytes each capture gained
// since the previous entry, and when the first of them came (from the job's start, by the
// monotonic clock). Normally one stream grows per entry; reads of one stream within the
// same millisecond share an entry.
//
// Memory is bounded: at EntryLimit entries the record thins itself out. First it joins
// neighbouring entries of the same stream (the order of the streams stays exact, only the
// times of later reads are lost); when that frees too little, it joins every two
// neighbours, so that a stretch may hold bytes of both streams whose order among
// themselves is no longer known. Each thinning raises Generation(), and a reader starts
// over. Thread-safe: the runner notes, a view reads.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class ArrivalRecord {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kDefaultEntryLimit = std::size_t(1) << 20; // 24 MiB

    struct Entry {
        std::uint64_t End[2] = {0, 0}; // each capture's size once this stretch had arrived
        std::int64_t Microseconds = 0; // when its first byte arrived, from the start
    };

    // The job starts now (or at `start`).
    explicit ArrivalRecord(std::size_t entryLimit = kDefaultEntryLimit,
                           Clock::time_point start = Clock::now());

    // Capture `stream` (0 standard output, 1 standard error) has grown to `size` bytes;
    // `at` is when the bytes arrived. A size that does not grow notes nothing.
    void Note(int stream, std::uint64_t size, Clock::time_point at = Clock::now());
    // Nothing arrives any more (both captures are finished and noted).
    void Finish();

    // A copy of the entries from `first` on (at most `count` of them), and the generation
    // they belong to.
    std::vector<Entry> Entries(std::size_t first, std::size_t count,
                               std::uint64_t* generation = nullptr) const;
    std::size_t Count() const;
    bool Finished() const;
    std::uint64_t Generation() const;

    // The job's start by the monotonic clock and by the wall clock.
    Clock::time_point Start() const { return start_; }
    std::chrono::system_clock::time_point StartClockTime() const { return startClockTime_; }
    // The wall-clock time of a moment given from the start.
    std::chrono::system_clock::time_point ClockTimeAt(std::int64_t microseconds) const;

  private:
    void ThinOut();

    const std::size_t entryLimit_;
    const Clock::time_point start_;
    const std::chrono::system_clock::time_point startClockTime_;
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
    std::uint64_t generation_ = 0;
    bool finished_ = false;
};
