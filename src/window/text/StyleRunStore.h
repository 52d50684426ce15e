#pragma once
// A stream's style runs kept in a few bytes each, as they are decoded, for an output of
// any size: the distinct styles once in a table, each run as the gap since the last run's
// end, its length and its style's number (variable-length integers), in a byte store that
// spills to a temporary file of its own beyond its memory (an OutputCapture). Every
// kCheckpointRuns-th run is noted (in a bounded list) with where it lies in the store, so
// the runs of any stretch are found without reading from the start.
#include "Checkpoints.h"
#include "TextStyle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class OutputCapture;

class StyleRunStore {
  public:
    static constexpr std::size_t kDefaultMemory = std::size_t(4) << 20;
    static constexpr std::size_t kCheckpointRuns = 32;
    static constexpr std::size_t kMaxCheckpoints = 1 << 16;
    // Styles beyond this many distinct ones are written out in each run that uses them.
    static constexpr std::size_t kMaxTableStyles = 4096;

    explicit StyleRunStore(std::size_t memory = kDefaultMemory,
                           std::size_t maxCheckpoints = kMaxCheckpoints);
    ~StyleRunStore();
    StyleRunStore(const StyleRunStore&) = delete;
    StyleRunStore& operator=(const StyleRunStore&) = delete;

    // Adds runs after those kept (in order, not overlapping them); a run that touches the
    // last one in the same style joins it.
    void Add(const StyleRun& run);
    void Add(const std::vector<StyleRun>& runs);
    // The runs that touch [from, to), clipped to it, appended to `out`.
    void RunsIn(std::size_t from, std::size_t to, std::vector<StyleRun>& out) const;
    bool Empty() const { return count_ == 0 && !hasLast_; }
    // Where the last run ends (0 when there is none).
    std::size_t End() const { return hasLast_ ? last_.End : end_; }
    // Bytes written to the store, and memory held besides it.
    std::size_t StoredBytes() const;
    std::size_t HeldBytes() const;
    // Why the store's file could not be written; empty while all is well.
    std::string Error() const;

  private:
    struct Checkpoint {
        std::size_t PreviousEnd = 0; // where the run before it ended
        std::size_t StoreOffset = 0; // where its bytes start
    };
    // Joins `run` to the last or writes the last out; Store appends what was written.
    void Join(const StyleRun& run);
    void Write(const StyleRun& run);
    void Store();
    std::size_t StyleNumber(const TextStyle& style);
    std::size_t LookUpStyle(const TextStyle& style);

    std::unique_ptr<OutputCapture> bytes_;
    std::vector<TextStyle> styles_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> styleIndex_; // by hash

    // The numbers of the styles looked up last.
    std::array<std::size_t, 4> recent_{SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
    std::size_t nextRecent_ = 0;
    Checkpoints<Checkpoint> checkpoints_;
    std::size_t count_ = 0; // runs written
    std::size_t end_ = 0;   // where the last written run ended
    StyleRun last_;         // not written yet: the next run may join it
    bool hasLast_ = false;
    std::string encoded_; // runs written and not yet stored
    mutable std::string readBuffer_;
};
