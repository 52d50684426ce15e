/*
 * Keeps a stream's style runs compactly in an OutputCapture, to be read back by byte range. Runs
 * come in through Join, which merges a run into the pending `last_` when it follows on with the
 * same style; only when a different run arrives is `last_` encoded by Write into `encoded_`, and
 * Store appends that buffer to the capture. Styles are numbered in a table of at most
 * kMaxTableStyles, with a spelled-out style past that. Every kCheckpointRuns-th run gets a
 * checkpoint, so RunsIn decodes from the nearest one rather than from the start, then adds the
 * still-pending `last_`.
 */
#include "StyleRunStore.h"

#include "OutputCapture.h"

#include <algorithm>
#include <cstring>

namespace {

// Seven bits a byte, lowest first, with the high bit set on every byte but the last: 300 gives
// 0xAC then 0x02.
void PutVarint(std::string& out, std::size_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

// Always four bytes, so the reader can step over a colour of any form; for a palette colour the
// last two bytes are written but not read back.
void PutColour(std::string& out, const TextColour& colour) {
    out += static_cast<char>(colour.Form);
    out += static_cast<char>(colour.Form == TextColour::Kind::Palette ? colour.Index : colour.Red);
    out += static_cast<char>(colour.Green);
    out += static_cast<char>(colour.Blue);
}

// Four bytes per colour plus one byte of flags: nine in all, the size Write's comment counts on.
void PutStyle(std::string& out, const TextStyle& style) {
    PutColour(out, style.Foreground);
    PutColour(out, style.Background);
    out += static_cast<char>(style.Bold | style.Faint << 1 | style.Italic << 2 |
                             style.Underline << 3 | style.Inverse << 4);
}

// FNV-1a over the style's nine encoded bytes; equal keys need not mean equal styles, so
// LookUpStyle still compares.
std::uint64_t StyleKey(const TextStyle& style) {
    std::string bytes;
    PutStyle(bytes, style);
    std::uint64_t key = 1469598103934665603ull;
    for (char byte : bytes)
        key = (key ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    return key;
}

// Reads the store's bytes in blocks, from a place on.
class StoreReader {
  public:
    StoreReader(const OutputCapture& bytes, std::size_t from, std::string& buffer)
        : bytes_(bytes), size_(bytes.Size()), at_(from), buffer_(buffer) {}
    bool AtEnd() const { return at_ >= size_; }
    // Reloads a block of up to 4096 bytes whenever `at_` leaves the current one: a direct view if
    // Peek gives one, else a copy into the shared `buffer_`.
    unsigned char Byte() {
        if (at_ < blockFrom_ || at_ >= blockFrom_ + block_) {
            blockFrom_ = at_;
            block_ = std::min<std::size_t>(4096, size_ - at_);
            data_ = bytes_.Peek(blockFrom_, block_);
            if (data_ == nullptr) {
                buffer_.resize(block_);
                bytes_.Read(blockFrom_, block_, buffer_.data());
                data_ = buffer_.data();
            }
        }
        return static_cast<unsigned char>(data_[at_++ - blockFrom_]);
    }
    std::size_t Varint() {
        std::size_t value = 0;
        // Stops at the end of the store or after ten bytes, so a damaged varint cannot shift past
        // 64 bits.
        for (unsigned shift = 0; !AtEnd() && shift < 64; shift += 7) {
            const unsigned char byte = Byte();
            value |= static_cast<std::size_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                break;
        }
        return value;
    }
    // Reads all four bytes whatever the form, matching PutColour's fixed layout.
    TextColour Colour() {
        TextColour colour;
        colour.Form = static_cast<TextColour::Kind>(Byte());
        const unsigned char first = Byte();
        if (colour.Form == TextColour::Kind::Palette)
            colour.Index = first;
        else if (colour.Form == TextColour::Kind::Rgb)
            colour.Red = first;
        const unsigned char green = Byte();
        const unsigned char blue = Byte();
        if (colour.Form == TextColour::Kind::Rgb) {
            colour.Green = green;
            colour.Blue = blue;
        }
        return colour;
    }
    TextStyle Style() {
        TextStyle style;
        style.Foreground = Colour();
        style.Background = Colour();
        const unsigned char flags = Byte();
        style.Bold = flags & 1;
        style.Faint = flags & 2;
        style.Italic = flags & 4;
        style.Underline = flags & 8;
        style.Inverse = flags & 16;
        return style;
    }

  private:
    const OutputCapture& bytes_;
    std::size_t size_;
    std::size_t at_;
    std::string& buffer_;
    const char* data_ = nullptr;
    std::size_t blockFrom_ = 0;
    std::size_t block_ = 0;
};

// Cuts the run to [from, to); the caller has checked that the two overlap.
void AddClipped(std::vector<StyleRun>& out, const StyleRun& run, std::size_t from, std::size_t to) {
    out.push_back(StyleRun{std::max(run.Start, from), std::min(run.End, to), run.Style});
}

} // namespace

StyleRunStore::StyleRunStore(std::size_t memory, std::size_t maxCheckpoints)
    : bytes_(std::make_unique<OutputCapture>(memory, DefaultSpillLimits(),
                                             OutputCapture::LineBreaks::AsReceived)),
      checkpoints_(maxCheckpoints) {}

StyleRunStore::~StyleRunStore() = default;

void StyleRunStore::Add(const StyleRun& run) {
    Join(run);
    Store();
}

// Empty runs are dropped; a run is only written once one that cannot be merged into it arrives.
void StyleRunStore::Join(const StyleRun& run) {
    if (run.Start >= run.End)
        return;
    if (hasLast_ && last_.End == run.Start && last_.Style == run.Style) {
        last_.End = run.End;
        return;
    }
    if (hasLast_)
        Write(last_);
    last_ = run;
    hasLast_ = true;
}

void StyleRunStore::Add(const std::vector<StyleRun>& runs) {
    for (const StyleRun& run : runs)
        Join(run);
    Store();
}

void StyleRunStore::Store() {
    // The runs' bytes go to the store together: one append (and one lock of the store)
    // for all the runs of a slice rather than one for each.
    if (!encoded_.empty())
        bytes_->Append(encoded_.data(), encoded_.size());
    encoded_.clear();
}

// `recent_` is a small ring of table numbers, SIZE_MAX marking an empty slot; a style outside the
// table is never put in it.
std::size_t StyleRunStore::StyleNumber(const TextStyle& style) {
    // A stream's runs take turns among a few styles: those used last are found without
    // hashing.
    for (const std::size_t recent : recent_)
        if (recent != SIZE_MAX && styles_[recent] == style)
            return recent;
    const std::size_t number = LookUpStyle(style);
    if (number != SIZE_MAX) {
        recent_[nextRecent_] = number;
        nextRecent_ = (nextRecent_ + 1) % recent_.size();
    }
    return number;
}

std::size_t StyleRunStore::LookUpStyle(const TextStyle& style) {
    std::vector<std::uint32_t>& alike = styleIndex_[StyleKey(style)];
    for (std::uint32_t number : alike) {
        if (styles_[number] == style)
            return number;
    }
    // The table is full and the style is new: SIZE_MAX makes Write spell the style out instead.
    if (styles_.size() >= kMaxTableStyles)
        return SIZE_MAX;
    alike.push_back(static_cast<std::uint32_t>(styles_.size()));
    styles_.push_back(style);
    return styles_.size() - 1;
}

// A run: the gap since the last run's end, its length, then its style's number + 1, or 0
// and the style written out (9 bytes).
void StyleRunStore::Write(const StyleRun& run) {
    // The checkpoint's offset counts the bytes still waiting in `encoded_`, which will precede
    // this run in the store.
    if (count_ % kCheckpointRuns == 0)
        checkpoints_.Add(Checkpoint{end_, bytes_->Size() + encoded_.size()});
    // Runs must come in byte order: the gap from the previous run's end is unsigned. A run 10–15
    // after an end of 7 with style number 2 is written as 3, 5, 3.
    PutVarint(encoded_, run.Start - end_);
    PutVarint(encoded_, run.End - run.Start);
    const std::size_t number = StyleNumber(run.Style);
    if (number == SIZE_MAX) {
        PutVarint(encoded_, 0);
        PutStyle(encoded_, run.Style);
    } else {
        PutVarint(encoded_, number + 1);
    }
    end_ = run.End;
    ++count_;
}

void StyleRunStore::RunsIn(std::size_t from, std::size_t to, std::vector<StyleRun>& out) const {
    if (from >= to)
        return;
    // The last checkpoint whose runs all lie at or after `from`'s run: the run before it
    // ended at or before `from`.
    const std::vector<Checkpoint>& kept = checkpoints_.Kept();
    auto after = std::upper_bound(
        kept.begin(), kept.end(), from,
        [](std::size_t byte, const Checkpoint& point) { return byte < point.PreviousEnd; });
    if (after != kept.begin()) {
        const Checkpoint& start = *std::prev(after);
        // The kept checkpoint at index i stands for run i × Stride × kCheckpointRuns, the count
        // RunsIn starts from.
        const std::size_t number = static_cast<std::size_t>(std::prev(after) - kept.begin()) *
                                   checkpoints_.Stride() * kCheckpointRuns;
        StoreReader reader(*bytes_, start.StoreOffset, readBuffer_);
        std::size_t end = start.PreviousEnd;
        for (std::size_t n = number; n < count_ && !reader.AtEnd(); ++n) {
            StyleRun run;
            run.Start = end + reader.Varint();
            run.End = run.Start + reader.Varint();
            const std::size_t style = reader.Varint();
            run.Style = style == 0 ? reader.Style() : styles_[style - 1];
            end = run.End;
            // Runs are in byte order, so none after this one can reach back into the range.
            if (run.Start >= to)
                return;
            if (run.End > from)
                AddClipped(out, run, from, to);
        }
    }
    // The pending run is not in the store yet and must be added on its own.
    if (hasLast_ && last_.Start < to && last_.End > from)
        AddClipped(out, last_, from, to);
}

std::size_t StyleRunStore::StoredBytes() const {
    return bytes_->Size();
}

// Counts capacities, not sizes, together with a fixed per-entry figure for the style index: memory
// held beside the store's bytes.
std::size_t StyleRunStore::HeldBytes() const {
    return styles_.capacity() * sizeof(TextStyle) + checkpoints_.HeldBytes() +
           styleIndex_.size() * 48 + encoded_.capacity() + readBuffer_.capacity();
}

std::string StyleRunStore::Error() const {
    return bytes_->Error();
}
