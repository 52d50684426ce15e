/*
 * Records when each output stream grew, as a list of entries holding cumulative sizes. Note
 * appends or extends entries under the lock, and calls ThinOut before adding once the limit is
 * reached. Because the ends are cumulative, what a stretch added is the difference from the entry
 * before it, which Grown works out. Each ThinOut raises the generation, and Entries hands it out
 * with its copy, so a reader can tell that the indexes it held have shifted.
 */
#include "ArrivalRecord.h"

#include <algorithm>

namespace {

// Which streams grew in entry `at` (bit 0 standard output, bit 1 standard error).
int Grown(const std::vector<ArrivalRecord::Entry>& entries, std::size_t at) {
    // The first entry is compared against sizes of zero.
    const std::uint64_t before[2] = {at == 0 ? 0 : entries[at - 1].End[0],
                                     at == 0 ? 0 : entries[at - 1].End[1]};
    // For example, a previous End of {10, 5} and this End of {10, 8} give 2. A stretch joined by
    // halving can give 3, and one whose ends did not move gives 0.
    return (entries[at].End[0] != before[0] ? 1 : 0) | (entries[at].End[1] != before[1] ? 2 : 0);
}

} // namespace

// The limit is at least 4, so ThinOut's three-quarter mark is never 0. The wall-clock start is
// taken as now minus the steady time already passed since `start`, which lets ClockTimeAt map
// offsets without reading either clock again.
ArrivalRecord::ArrivalRecord(std::size_t entryLimit, Clock::time_point start)
    : entryLimit_(std::max<std::size_t>(entryLimit, 4)), start_(start),
      startClockTime_(
          std::chrono::system_clock::now() -
          std::chrono::duration_cast<std::chrono::system_clock::duration>(Clock::now() - start)) {}

void ArrivalRecord::Note(int stream, std::uint64_t size, Clock::time_point at) {
    // This is taken from `at`, not from the time of the call, and it is negative when `at` lies
    // before the start.
    const std::int64_t microseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(at - start_).count();
    std::lock_guard<std::mutex> guard(lock_);
    // Sizes are cumulative, so a note that repeats or shrinks the known end adds nothing. `stream`
    // must be 0 or 1, and it is used as an index without any check.
    const std::uint64_t known = entries_.empty() ? 0 : entries_.back().End[stream];
    if (size <= known)
        return;
    if (!entries_.empty()) {
        Entry& last = entries_.back();
        // A read of the same stream within the same millisecond goes on the same entry.
        if (Grown(entries_, entries_.size() - 1) == (1 << stream) &&
            last.Microseconds / 1000 == microseconds / 1000) {
            last.End[stream] = size;
            return;
        }
    }
    // Thinning comes before the push, so the new entry is never folded into older ones.
    if (entries_.size() >= entryLimit_)
        ThinOut();
    // Copying the last entry carries the other stream's end over unchanged, which keeps both ends
    // cumulative.
    Entry entry = entries_.empty() ? Entry{} : entries_.back();
    entry.End[stream] = size;
    // Times never run back, even if a caller's clock readings cross.
    entry.Microseconds =
        entries_.empty() ? microseconds : std::max(microseconds, entries_.back().Microseconds);
    entries_.push_back(entry);
}

// Joins an entry into the one before it: the stretch keeps the earlier time and reaches
// the later ends.
void ArrivalRecord::ThinOut() {
    // The generation is raised even when no two entries end up joined.
    ++generation_;
    std::vector<Entry> kept;
    kept.reserve(entries_.size());
    int keptGrown = 0; // which streams the last kept stretch holds
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const int grown = Grown(entries_, i);
        // Grown is read from the entries as they were before this pass. Only stretches that grew
        // one stream join, and only into a kept stretch that grew that same stream; an entry that
        // grew both streams or neither always starts a new kept stretch.
        if (!kept.empty() && grown == keptGrown && (grown == 1 || grown == 2)) {
            kept.back().End[0] = entries_[i].End[0];
            kept.back().End[1] = entries_[i].End[1];
        } else {
            kept.push_back(entries_[i]);
            keptGrown = grown;
        }
    }
    // With a limit of 8 the mark is 6. A halved list holds at most about half of the entries, so
    // the next push starts well below the limit.
    if (kept.size() > entryLimit_ / 4 * 3) {
        // Same-stream joins were not enough: every two stretches become one.
        std::vector<Entry> halved;
        halved.reserve(kept.size() / 2 + 1);
        // With an odd count the last stretch is kept alone; for example, 7 stretches become 4.
        for (std::size_t i = 0; i < kept.size(); i += 2) {
            Entry joined = kept[i];
            if (i + 1 < kept.size()) {
                joined.End[0] = kept[i + 1].End[0];
                joined.End[1] = kept[i + 1].End[1];
            }
            halved.push_back(joined);
        }
        kept.swap(halved);
    }
    entries_.swap(kept);
}

void ArrivalRecord::Finish() {
    std::lock_guard<std::mutex> guard(lock_);
    finished_ = true;
}

std::vector<ArrivalRecord::Entry> ArrivalRecord::Entries(std::size_t first, std::size_t count,
                                                         std::uint64_t* generation) const {
    std::lock_guard<std::mutex> guard(lock_);
    // The generation is reported even when the copy comes back empty.
    if (generation)
        *generation = generation_;
    if (first >= entries_.size())
        return {};
    // Using min before the addition keeps a huge `count` from overflowing `first + count`.
    const std::size_t last = first + std::min(count, entries_.size() - first);
    return std::vector<Entry>(entries_.begin() + static_cast<std::ptrdiff_t>(first),
                              entries_.begin() + static_cast<std::ptrdiff_t>(last));
}

std::size_t ArrivalRecord::Count() const {
    std::lock_guard<std::mutex> guard(lock_);
    return entries_.size();
}

bool ArrivalRecord::Finished() const {
    std::lock_guard<std::mutex> guard(lock_);
    return finished_;
}

std::uint64_t ArrivalRecord::Generation() const {
    std::lock_guard<std::mutex> guard(lock_);
    return generation_;
}

// No lock is taken, because only const members are read.
std::chrono::system_clock::time_point ArrivalRecord::ClockTimeAt(std::int64_t microseconds) const {
    return startClockTime_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                 std::chrono::microseconds(microseconds));
}
