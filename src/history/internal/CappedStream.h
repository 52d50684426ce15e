#pragma once
// One stream of a run written into its file as it arrives, keeping at most a share of the
// history's byte limit: the first half of the share as it came, the last half in a ring
// file beside it (<file>.tail) that is put after the gap mark when the stream ends.
#include "HistoryFiles.h"
#include "RunHistory.h"

#include <cstdint>
#include <string>

class CappedStream {
  public:
    // False when the file cannot be made.
    bool Open(const std::string& path, std::uint64_t keepBytes);
    void Add(const char* data, std::size_t size);
    // Puts the kept end after the gap mark and closes the files.
    void Finish();

    std::uint64_t Bytes() const { return total_; }
    const StreamGap& Gap() const { return gap_; }
    bool Failed() const { return failed_; }

  private:
    void AddToTail(const char* data, std::size_t size);

    std::string path_;
    PrivateFile file_;
    PrivateFile tail_;
    std::uint64_t head_ = 0;     // bytes kept from the start
    std::uint64_t tailSize_ = 0; // bytes kept from the end
    std::uint64_t total_ = 0;    // bytes that came
    std::uint64_t tailWritten_ = 0;
    StreamGap gap_;
    bool failed_ = false;
};
