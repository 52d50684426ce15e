// The output text's source, reading, pieces and index.
#include "OutputText.h"

#include "DecodedOutput.h"
#include "OutputCapture.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// Where the piece starting at `text` ends and the next begins, given `rest` bytes from
// `text` on (enough when at least kMaxPieceBytes + 1, or all up to the end); kNoStart
// when the piece runs to the end.
std::size_t NextStartIn(const char* text, std::size_t rest) {
    // A piece ends just after a line break within kMaxPieceBytes: for "ab\ncd" the next piece
    // starts at 3.
    const std::size_t limit = std::min(rest, OutputText::kMaxPieceBytes);
    // Short lines are common: their ends are found without a call.
    const std::size_t near = std::min<std::size_t>(limit, 16);
    for (std::size_t i = 0; i < near; ++i) {
        if (text[i] == '\n')
            return i + 1;
    }
    if (const void* found = std::memchr(text + near, '\n', limit - near))
        return static_cast<std::size_t>(static_cast<const char*>(found) - text) + 1;
    // No break and the whole rest seen, so the piece runs to the text's end.
    if (limit == rest)
        return OutputText::kNoStart;
    // Otherwise the piece is cut at kMaxPieceBytes, moved back up to three bytes while text[cut]
    // is a UTF-8 continuation byte; this reads text[limit], hence the kMaxPieceBytes + 1 bytes the
    // caller gives.
    std::size_t cut = limit;
    for (int back = 0; back < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back)
        --cut;
    return cut;
}

} // namespace

OutputText::OutputText() {
    Restart();
}

OutputText::~OutputText() = default;

// Takes the bytes over and drops any capture or decoded source.
void OutputText::SetBytes(std::string&& bytes) {
    capture_.reset();
    decoded_.reset();
    bytes_ = std::move(bytes);
    size_ = bytes_.size();
    Restart();
}

// A null capture leaves an empty text, which is what Clear uses.
void OutputText::SetCapture(std::shared_ptr<OutputCapture> capture) {
    bytes_.clear();
    bytes_.shrink_to_fit();
    decoded_.reset();
    capture_ = std::move(capture);
    size_ = capture_ ? capture_->Size() : 0;
    Restart();
}

void OutputText::SetDecoded(std::shared_ptr<DecodedOutput> decoded) {
    if (!decoded) {
        Clear();
        return;
    }
    bytes_.clear();
    bytes_.shrink_to_fit();
    capture_ = decoded->Committed();
    decoded_ = std::move(decoded);
    // The committed size and copies of the tail and its runs are what Grow later compares against.
    committed_ = capture_->Size();
    tail_ = decoded_->Tail();
    tailStyles_ = decoded_->TailStyles();
    size_ = committed_ + tail_.size();
    Restart();
}

void OutputText::Clear() {
    SetCapture(nullptr);
}

// Forgets edits, styles, history, caches and the index; a decoded source keeps the committed size
// and tail that SetDecoded just set.
void OutputText::Restart() {
    if (!decoded_) {
        committed_ = 0;
        tail_.clear();
        tailStyles_.clear();
    }
    grewFrom_ = 0;
    text_.Reset(size_);
    styles_.clear();
    history_.Clear();
    cache_.clear();
    cache_.shrink_to_fit();
    cacheFrom_ = 0;
    joined_.clear();
    joined_.shrink_to_fit();
    walked_.clear();
    // The index always starts with a checkpoint at piece 0, byte 0, which Previous, Numbered and
    // PieceAt step back onto.
    checkpoints_.assign(1, Piece{});
    scan_ = Piece{};
    complete_ = false;
    changedFirst_ = alikeBefore_ = alikeAfter_ = Piece{};
    alikeKnown_ = false;
}

bool OutputText::Grow() {
    // Nothing grows once the text is edited, or without a capture.
    if (!capture_ || text_.Edited())
        return false;
    if (decoded_) {
        const std::size_t committed = capture_->Size();
        // A decoded source has changed when its committed size, tail or tail runs differ from the
        // copies kept.
        if (committed == committed_ && decoded_->Tail() == tail_ &&
            decoded_->TailStyles() == tailStyles_)
            return false;
        ReplaceTail(committed);
        return true;
    }
    const std::size_t size = capture_->Size();
    if (size == size_)
        return false;
    // A plain capture only grows at its end, so the index is kept and grewFrom_ marks the old
    // size.
    text_.Grow(size);
    grewFrom_ = size_;
    size_ = size;
    complete_ = false;
    return true;
}

// The old tail, from committed_ on, gives way to the text committed since and the new
// tail. The tail lies within the last line, so the index goes back at most to the piece
// holding its first byte.
void OutputText::ReplaceTail(std::size_t committed) {
    grewFrom_ = committed_;
    // If the index went past committed_ into the old tail, it restarts from the piece holding
    // committed_; otherwise scan_ stays.
    Piece keep = scan_.Start > committed_ ? PieceAt(committed_) : scan_;
    // A piece cut within a long line was cut by looking at a byte or so after its end.
    if (keep.Number > 0 && !StartsLine(keep.Start))
        keep = Previous(keep);
    scan_ = keep;
    // Checkpoints past the restart place go; the first one always stays.
    while (checkpoints_.size() > 1 && checkpoints_.back().Start > scan_.Start)
        checkpoints_.pop_back();
    // Stretches walked before may end in the old tail.
    walked_.clear();
    committed_ = committed;
    tail_ = decoded_->Tail();
    tailStyles_ = decoded_->TailStyles();
    size_ = committed_ + tail_.size();
    text_.Reset(size_);
    if (cacheFrom_ + cache_.size() > committed_)
        cache_.clear();
    complete_ = false;
}

std::size_t OutputText::OriginalSize() const {
    if (decoded_)
        return committed_;
    return capture_ ? capture_->Size() : bytes_.size();
}

// Precondition: from + size is within the original size; Read(95, 10) with 100 committed bytes
// takes 5 from the capture and tail[0..5).
void OutputText::ReadOriginal(std::size_t from, std::size_t size, char* out) const {
    if (decoded_ && from + size > committed_) {
        // A decoded output's tail follows its committed text.
        const std::size_t part = from < committed_ ? committed_ - from : 0;
        if (part > 0)
            capture_->Read(from, part, out);
        std::memcpy(out + part, tail_.data() + (from + part - committed_), size - part);
    } else if (capture_) {
        capture_->Read(from, size, out);
    } else {
        std::memcpy(out, bytes_.data() + from, size);
    }
}

// The original bytes [from, to), valid until the next call.
const char* OutputText::FetchOriginal(std::size_t from, std::size_t to) const {
    if (!capture_)
        return bytes_.data() + from;
    // A range crossing into the tail is joined into joined_.
    if (decoded_ && to > committed_) {
        if (from >= committed_)
            return tail_.data() + (from - committed_);
        joined_.resize(to - from);
        ReadOriginal(from, to - from, joined_.data());
        return joined_.data();
    }
    if (const char* inMemory = capture_->Peek(from, to - from))
        return inMemory;
    // A miss reads at least kReadBlock bytes, clipped to the original size: Fetch(1000, 1010)
    // reads [1000, 1000 + kReadBlock) once, and later fetches within it come from cache_.
    if (from < cacheFrom_ || to > cacheFrom_ + cache_.size()) {
        cacheFrom_ = from;
        cache_.resize(std::min(OriginalSize(), std::max(to, from + kReadBlock)) - from);
        capture_->Read(from, cache_.size(), cache_.data());
    }
    return cache_.data() + (from - cacheFrom_);
}

void OutputText::Read(std::size_t from, std::size_t size, char* out) const {
    if (!text_.Edited()) {
        ReadOriginal(from, size, out);
        return;
    }
    // Added bytes come from the pieces' own store, the others from the original at the span's
    // offset.
    for (std::size_t index = text_.SpanAt(from); size > 0; ++index) {
        const TextPieces::Span& span = text_.SpanNumber(index);
        const std::size_t into = from - text_.SpanStart(index);
        const std::size_t part = std::min(size, span.Length - into);
        if (span.Added)
            std::memcpy(out, text_.AddedBytes(span.From + into), part);
        else
            ReadOriginal(span.From + into, part, out);
        from += part;
        out += part;
        size -= part;
    }
}

// The pointer stays valid until the next fetch, since joined_ and cache_ are reused; an empty
// range gets an empty literal.
const char* OutputText::Fetch(std::size_t from, std::size_t to) const {
    if (from >= to)
        return "";
    if (!text_.Edited())
        return FetchOriginal(from, to);
    const std::size_t index = text_.SpanAt(from);
    const TextPieces::Span& span = text_.SpanNumber(index);
    const std::size_t into = from - text_.SpanStart(index);
    // A range within one span is returned in place; one crossing spans is joined into joined_.
    if (to - from <= span.Length - into) {
        if (span.Added)
            return text_.AddedBytes(span.From + into);
        return FetchOriginal(span.From + into, span.From + into + (to - from));
    }
    joined_.resize(to - from);
    Read(from, to - from, joined_.data());
    return joined_.data();
}

std::string OutputText::ReadAll() const {
    // An unedited text from bytes_ is returned as a copy of it.
    if (!capture_ && !text_.Edited())
        return bytes_;
    std::string text(size_, '\0');
    Read(0, size_, text.data());
    return text;
}

bool OutputText::Holds(const std::string& text) const {
    if (text.size() != size_)
        return false;
    // Compared a block at a time, so the whole text is never copied.
    for (std::size_t at = 0; at < size_; at += kReadBlock) {
        const std::size_t part = std::min(kReadBlock, size_ - at);
        if (std::memcmp(Fetch(at, at + part), text.data() + at, part) != 0)
            return false;
    }
    return true;
}

bool OutputText::Holds(const OutputCapture& capture) const {
    if (capture.Size() != size_)
        return false;
    std::string theirs;
    for (std::size_t at = 0; at < size_; at += kReadBlock) {
        theirs.resize(std::min(kReadBlock, size_ - at));
        capture.Read(at, theirs.size(), theirs.data());
        if (std::memcmp(Fetch(at, at + theirs.size()), theirs.data(), theirs.size()) != 0)
            return false;
    }
    return true;
}

std::size_t OutputText::HeldBytes() const {
    return joined_.capacity() + cache_.capacity() + text_.HeldBytes() + history_.HeldBytes() +
           (checkpoints_.capacity() + walked_.capacity()) * sizeof(Piece);
}

std::size_t OutputText::NextStart(std::size_t start) const {
    const std::size_t rest = size_ - start;
    // Hands NextStartIn the kMaxPieceBytes + 1 bytes it needs, or all that remain.
    const std::size_t next =
        NextStartIn(Fetch(start, start + std::min(rest, kMaxPieceBytes + 1)), rest);
    return next == kNoStart ? kNoStart : start + next;
}

std::size_t OutputText::PieceEnd(std::size_t start) const {
    const std::size_t next = NextStart(start);
    return next == kNoStart ? size_ : next;
}

bool OutputText::EndsLine(std::size_t start) const {
    const std::size_t end = PieceEnd(start);
    return end > start && *Fetch(end - 1, end) == '\n';
}

// A piece cut inside a long line does not start a line.
bool OutputText::StartsLine(std::size_t start) const {
    return start == 0 || *Fetch(start - 1, start) == '\n';
}

std::string_view OutputText::PieceBytes(std::size_t start) const {
    std::size_t end = PieceEnd(start);
    // The piece's line break, if any, is left out.
    if (end > start && *Fetch(end - 1, end) == '\n')
        --end;
    return std::string_view(Fetch(start, end), end - start);
}

OutputText::Piece OutputText::Next(const Piece& piece) const {
    if (IsLast(piece))
        return piece;
    // The indexing frontier is already known, so it is returned without fetching.
    if (piece.Number + 1 == scan_.Number)
        return scan_;
    return Piece{NextStart(piece.Start), piece.Number + 1};
}

// Walks the stretch from the checkpoint before `piece` up to it, and keeps the starts
// found, so that walking back piece by piece scans each stretch once.
OutputText::Piece OutputText::Previous(const Piece& piece) const {
    // Example: with pieces at 0, 10 and 25 after the checkpoint at 0, Previous of 25 walks [0, 10,
    // 25] and gives 10; Previous of 10 then finds it in walked_ with no scan.
    if (piece.Number == 0)
        return piece;
    auto known = std::lower_bound(walked_.begin(), walked_.end(), piece.Start);
    // A start not in walked_, or its first entry, needs the stretch walked again from its
    // checkpoint.
    if (known == walked_.end() || *known != piece.Start || known == walked_.begin()) {
        auto after = std::lower_bound(
            checkpoints_.begin(), checkpoints_.end(), piece.Start,
            [](const Piece& checkpoint, std::size_t start) { return checkpoint.Start < start; });
        walked_.clear();
        for (std::size_t start = std::prev(after)->Start; start < piece.Start;
             start = NextStart(start))
            walked_.push_back(start);
        walked_.push_back(piece.Start);
        known = walked_.end() - 1;
    }
    return Piece{*std::prev(known), piece.Number - 1};
}

OutputText::Piece OutputText::Numbered(std::size_t number) const {
    // Numbers past the frontier give the frontier; otherwise the walk starts from the last
    // checkpoint at or below the number.
    number = std::min(number, scan_.Number);
    if (number == scan_.Number)
        return scan_;
    auto after = std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), number,
        [](std::size_t wanted, const Piece& checkpoint) { return wanted < checkpoint.Number; });
    Piece piece = *std::prev(after);
    while (piece.Number < number)
        piece = Piece{NextStart(piece.Start), piece.Number + 1};
    return piece;
}

OutputText::Piece OutputText::PieceAt(std::size_t byte) const {
    // Any byte at or past the frontier maps to the frontier piece.
    if (byte >= scan_.Start)
        return scan_;
    auto after = std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), byte,
        [](std::size_t wanted, const Piece& checkpoint) { return wanted < checkpoint.Start; });
    Piece piece = *std::prev(after);
    for (;;) {
        const std::size_t next = NextStart(piece.Start);
        // Returns the last piece starting at or before the byte.
        if (next == kNoStart || next > byte)
            return piece;
        piece = Piece{next, piece.Number + 1};
    }
}

void OutputText::IndexOn(std::size_t budget) {
    const std::size_t begin = scan_.Start;
    bool enough = false;
    while (!complete_ && !enough) {
        // A block of bytes from the last piece found: every piece whose end shows in it.
        const std::size_t from = scan_.Start;
        const std::size_t to = std::min(size_, from + kReadBlock);
        const char* block = Fetch(from, to);
        const std::size_t length = to - from;
        const bool reachesEnd = to == size_;
        std::size_t at = 0;
        std::size_t number = scan_.Number;
        std::size_t nextCheckpoint = checkpoints_.back().Start + kStretchBytes;
        // Short of the end, a piece is only ended while more than kMaxPieceBytes remain, so
        // NextStartIn always has enough; the rest is read again from scan_ in the next block.
        while (reachesEnd || length - at > kMaxPieceBytes) {
            const std::size_t next = NextStartIn(block + at, length - at);
            // kNoStart only comes with the end in the block: the last piece runs to the end and
            // the index is complete.
            if (next == kNoStart) {
                complete_ = true;
                break;
            }
            at += next;
            ++number;
            // Checkpoints stand at least kStretchBytes apart, which bounds the walk from one to
            // any piece.
            if (from + at >= nextCheckpoint) {
                checkpoints_.push_back(Piece{from + at, number});
                nextCheckpoint = from + at + kStretchBytes;
            }
            // The budget counts bytes indexed since this call began.
            if (from + at - begin >= budget) {
                enough = true;
                break;
            }
        }
        scan_ = Piece{from + at, number};
    }
}

void OutputText::IndexTo(std::size_t byte) {
    // Indexes kReadBlock at a time until the frontier passes the byte or the index is complete.
    while (!complete_ && scan_.Start <= byte)
        IndexOn(kReadBlock);
}

void OutputText::IndexAll() {
    IndexOn(SIZE_MAX);
}

// Where the first line starting after `byte` starts, or kNoStart when none starts within
// kReadBlock * 32 bytes (a line that long is indexed again rather than read through at
// every key).
std::size_t OutputText::LineStartFrom(std::size_t byte) const {
    // The search stops after 32 blocks.
    const std::size_t reach = kReadBlock * 32;
    const std::size_t end = size_ - byte > reach ? byte + reach : size_;
    for (std::size_t at = byte; at < end; at += kReadBlock) {
        const std::size_t part = std::min(kReadBlock, end - at);
        const char* block = Fetch(at, at + part);
        if (const void* found = std::memchr(block, '\n', part))
            return at + static_cast<std::size_t>(static_cast<const char*>(found) - block) + 1;
    }
    return kNoStart;
}

// StylesIn searches these runs by End, so they must be in order and must not overlap.
void OutputText::SetStyles(std::vector<StyleRun> runs) {
    styles_ = std::move(runs);
}

bool OutputText::HasStyles() const {
    if (decoded_)
        return !text_.Edited() && (!tailStyles_.empty() || decoded_->HasStyles());
    return !styles_.empty();
}

void OutputText::StylesIn(std::size_t from, std::size_t to, std::vector<StyleRun>& out) const {
    out.clear();
    if (decoded_) {
        // The runs name the bytes as decoded: an edited text draws in the box's style.
        if (text_.Edited())
            return;
        to = std::min(to, size_);
        if (from < committed_)
            decoded_->CommittedStylesIn(from, std::min(to, committed_), out);
        // Tail runs count from the tail's start: with 100 committed bytes, a run [2, 5) becomes
        // [102, 105).
        for (const StyleRun& run : tailStyles_) {
            const std::size_t start = committed_ + run.Start;
            const std::size_t end = committed_ + run.End;
            if (end > from && start < to)
                out.push_back(StyleRun{std::max(start, from), std::min(end, to), run.Style});
        }
        return;
    }
    // Starts at the first run ending after `from`.
    auto run = std::upper_bound(styles_.begin(), styles_.end(), from,
                                [](std::size_t byte, const StyleRun& r) { return byte < r.End; });
    for (; run != styles_.end() && run->Start < to; ++run)
        out.push_back(StyleRun{std::max(run->Start, from), std::min(run->End, to), run->Style});
}
