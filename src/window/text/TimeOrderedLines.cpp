#include "TimeOrderedLines.h"

#include "OutputCapture.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kReadBlock = 256u << 10; // bytes read from a capture's file at once
constexpr std::size_t kAlign = 64u << 10;      // where reads from a capture's file start
constexpr std::size_t kEntryBlock = 256;       // record entries copied at once

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// How many bytes the UTF-8 sequence led by `byte` has (1 for anything else).
std::size_t SequenceLength(unsigned char byte) {
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

} // namespace

// Where a scan of the record stands: the next byte of each stream, and each stream's
// open piece (from PieceStart up to At), with the time its first byte arrived.
struct TimeOrderedLines::Scan {
    std::size_t Entry = 0;
    std::uint64_t At[2] = {0, 0};
    std::uint64_t PieceStart[2] = {0, 0};
    std::int64_t PieceTime[2] = {0, 0};
    bool PieceStartsLine[2] = {true, true};
    bool EndsGiven = false; // a finished record's open pieces are in the sequence
    std::size_t Number = 0; // lines found before this point

    std::uint64_t Read() const { return At[0] + At[1]; }
};

// The captures' bytes and the record's entries, read a block at a time.
struct TimeOrderedLines::Reader {
    std::shared_ptr<const OutputCapture> Captures[2];
    std::shared_ptr<const ArrivalRecord> Arrivals;
    std::string Cache[2];
    std::uint64_t CacheFrom[2] = {0, 0};
    std::vector<ArrivalRecord::Entry> Entries;
    std::size_t EntriesFrom = 0;
    std::uint64_t EntriesGeneration = 0;

    // The bytes [from, to) of a stream, valid until the next call for that stream.
    const char* Bytes(int stream, std::uint64_t from, std::uint64_t to) {
        const OutputCapture& capture = *Captures[stream];
        const std::size_t size = static_cast<std::size_t>(to - from);
        if (const char* inMemory = capture.Peek(static_cast<std::size_t>(from), size))
            return inMemory;
        std::string& cache = Cache[stream];
        if (from < CacheFrom[stream] || to > CacheFrom[stream] + cache.size()) {
            // From a block boundary: a scan that starts again at a checkpoint behind the
            // last one finds its bytes still here.
            const std::uint64_t start = std::min<std::uint64_t>(from / kAlign * kAlign, from);
            const std::uint64_t available = std::max<std::uint64_t>(capture.Size(), to);
            cache.resize(static_cast<std::size_t>(std::min<std::uint64_t>(
                std::max<std::uint64_t>(kReadBlock, to - start), available - start)));
            capture.Read(static_cast<std::size_t>(start), cache.size(), cache.data());
            CacheFrom[stream] = start;
        }
        return cache.data() + (from - CacheFrom[stream]);
    }

    // Entry `at`, or nothing when the record does not hold it (yet). The last entry is
    // asked for again each time: it may still grow.
    bool Entry(std::size_t at, ArrivalRecord::Entry& entry) {
        const bool held = at >= EntriesFrom && at < EntriesFrom + Entries.size();
        if (!held || at + 1 == EntriesFrom + Entries.size()) {
            Entries = Arrivals->Entries(at, kEntryBlock, &EntriesGeneration);
            EntriesFrom = at;
        }
        if (at < EntriesFrom || at >= EntriesFrom + Entries.size())
            return false;
        entry = Entries[at - EntriesFrom];
        return true;
    }
    bool HasEntryAfter(std::size_t at) {
        ArrivalRecord::Entry next;
        return Entry(at + 1, next);
    }
};

TimeOrderedLines::TimeOrderedLines(std::shared_ptr<const OutputCapture> output,
                                   std::shared_ptr<const OutputCapture> error,
                                   std::shared_ptr<const ArrivalRecord> arrivals)
    : arrivals_(std::move(arrivals)), reader_(new Reader), frontier_(new Scan), cursor_(new Scan) {
    reader_->Captures[0] = std::move(output);
    reader_->Captures[1] = std::move(error);
    reader_->Arrivals = arrivals_;
    generation_ = arrivals_->Generation();
}

TimeOrderedLines::~TimeOrderedLines() = default;

// Finds the line after `scan`, moving it on; false when what has arrived holds no more
// (the scan then stands where it can go on once more arrives).
bool TimeOrderedLines::Step(Scan& scan, Line& line) const {
    Reader& reader = *reader_;
    ArrivalRecord::Entry entry;
    while (reader.Entry(scan.Entry, entry)) {
        for (int s = 0; s < 2; ++s) {
            while (scan.At[s] < entry.End[s]) {
                if (scan.PieceStart[s] == scan.At[s])
                    scan.PieceTime[s] = entry.Microseconds;
                const std::uint64_t limit =
                    std::min<std::uint64_t>(entry.End[s], scan.PieceStart[s] + kMaxPieceBytes);
                const char* bytes = reader.Bytes(s, scan.At[s], limit);
                const void* found =
                    std::memchr(bytes, '\n', static_cast<std::size_t>(limit - scan.At[s]));
                line.Stream = s;
                line.Offset = scan.PieceStart[s];
                line.Microseconds = scan.PieceTime[s];
                line.StartsLine = scan.PieceStartsLine[s];
                if (found) {
                    const std::uint64_t end =
                        scan.At[s] +
                        static_cast<std::uint64_t>(static_cast<const char*>(found) - bytes);
                    line.Length = end - scan.PieceStart[s];
                    // CR LF ends a line as LF does; its CR is not the line's.
                    if (end > scan.PieceStart[s] && *reader.Bytes(s, end - 1, end) == '\r')
                        --line.Length;
                    line.EndsLine = true;
                    scan.At[s] = end + 1;
                    scan.PieceStart[s] = scan.At[s];
                    scan.PieceStartsLine[s] = true;
                    ++scan.Number;
                    return true;
                }
                scan.At[s] = limit;
                if (limit - scan.PieceStart[s] < kMaxPieceBytes)
                    continue;
                // A long line is cut, never inside a UTF-8 sequence.
                std::uint64_t cut = limit;
                const char* tail = reader.Bytes(s, limit - 4, limit);
                for (std::size_t back = 1; back <= 3; ++back) {
                    const unsigned char byte = static_cast<unsigned char>(tail[4 - back]);
                    if (IsContinuation(byte))
                        continue;
                    if (SequenceLength(byte) > back)
                        cut = limit - back;
                    break;
                }
                line.Length = cut - scan.PieceStart[s];
                line.EndsLine = false;
                scan.PieceStart[s] = cut;
                scan.PieceStartsLine[s] = false;
                scan.PieceTime[s] = entry.Microseconds;
                ++scan.Number;
                return true;
            }
        }
        // The last entry may still grow; the scan stays on it until another follows.
        if (!reader.HasEntryAfter(scan.Entry))
            break;
        ++scan.Entry;
    }
    if (scan.EndsGiven || !arrivals_->Finished())
        return false;
    // The streams have ended: their open pieces end their lines, earliest first.
    int next = -1;
    for (int s = 0; s < 2; ++s) {
        if (scan.PieceStart[s] < scan.At[s] &&
            (next < 0 || scan.PieceTime[s] < scan.PieceTime[next]))
            next = s;
    }
    if (next < 0) {
        scan.EndsGiven = true;
        return false;
    }
    line = Line{next,
                scan.PieceStart[next],
                scan.At[next] - scan.PieceStart[next],
                scan.PieceTime[next],
                scan.PieceStartsLine[next],
                true};
    scan.PieceStart[next] = scan.At[next];
    ++scan.Number;
    return true;
}

void TimeOrderedLines::Restart() {
    *frontier_ = Scan{};
    *cursor_ = Scan{};
    checkpoints_.clear();
    reader_->Entries.clear();
    reader_->EntriesFrom = 0;
    ++restarts_;
}

bool TimeOrderedLines::IndexOn(std::size_t budget) {
    bool changed = false;
    const std::uint64_t generation = arrivals_->Generation();
    if (generation != generation_) {
        generation_ = generation;
        Restart();
        changed = true;
    }
    const std::uint64_t begun = frontier_->Read();
    while (frontier_->Read() - begun < budget) {
        const bool stretchDone =
            checkpoints_.empty() || frontier_->Read() - checkpoints_.back().Read() >= kStretchBytes;
        if (stretchDone && (checkpoints_.empty() || checkpoints_.back().Number < frontier_->Number))
            checkpoints_.push_back(*frontier_);
        Line line;
        if (!Step(*frontier_, line))
            break;
        changed = true;
    }
    return changed;
}

void TimeOrderedLines::IndexAll() {
    while (IndexOn(SIZE_MAX)) {
    }
}

bool TimeOrderedLines::Complete() const {
    return frontier_->EndsGiven;
}

std::size_t TimeOrderedLines::Count() const {
    return frontier_->Number;
}

TimeOrderedLines::Line TimeOrderedLines::At(std::size_t number) const {
    Line line;
    if (number >= Count() || checkpoints_.empty())
        return line;
    // The last checkpoint at or before the line, or where the last call stopped when
    // that is nearer.
    auto after = std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), number,
        [](std::size_t wanted, const Scan& checkpoint) { return wanted < checkpoint.Number; });
    Scan scan = *(after - 1);
    if (cursor_->Number <= number && cursor_->Number >= scan.Number)
        scan = *cursor_;
    while (Step(scan, line)) {
        if (scan.Number == number + 1) {
            *cursor_ = scan;
            return line;
        }
    }
    return Line{};
}

std::vector<TimeOrderedLines::Line> TimeOrderedLines::Unfinished() const {
    std::vector<Line> lines;
    const Scan& scan = *frontier_;
    if (arrivals_->Finished() && scan.EndsGiven)
        return lines;
    for (int s = 0; s < 2; ++s) {
        if (scan.PieceStart[s] < scan.At[s])
            lines.push_back(Line{s, scan.PieceStart[s], scan.At[s] - scan.PieceStart[s],
                                 scan.PieceTime[s], scan.PieceStartsLine[s], false});
    }
    if (lines.size() == 2 && lines[1].Microseconds < lines[0].Microseconds)
        std::swap(lines[0], lines[1]);
    return lines;
}

std::string TimeOrderedLines::Text(const Line& line) const {
    std::string text(static_cast<std::size_t>(line.Length), '\0');
    reader_->Captures[line.Stream]->Read(static_cast<std::size_t>(line.Offset), text.size(),
                                         text.data());
    return text;
}

std::chrono::system_clock::time_point TimeOrderedLines::ClockTime(const Line& line) const {
    return arrivals_->ClockTimeAt(line.Microseconds);
}
