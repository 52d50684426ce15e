// The line diff: the files are read three times, front to back: once to hash their lines,
// once to check that lines with equal hashes are equal bytes, once to write the hunks.
#include "LineDiff.h"

#include "LineEditScript.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Each read takes 256 KiB (256 << 10 = 262144 bytes).
constexpr std::size_t kReadBytes = std::size_t(256) << 10;
// Lines of unchanged text shown on each side of a change.
constexpr std::uint64_t kContext = 3;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// errno is read when the message is built, as in "cannot open a.txt: No such file or directory".
std::string Why(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// A file read line by line in pieces, so that no line needs to be whole in memory.
class LineReader {
  public:
    bool Open(const std::string& path) {
        file_.reset(std::fopen(path.c_str(), "rb"));
        // Left uninitialised: every byte looked at was read first.
        buffer_.reset(new char[kReadBytes]);
        return file_ != nullptr;
    }
    // False for a reader whose file never opened.
    bool Failed() const { return file_ && std::ferror(file_.get()) != 0; }

    // The rest of the current line that is in the buffer, up to and including its line
    // break; empty once the line is over (NextLine starts the next one).
    std::string_view Peek() {
        if (lineOver_)
            return {};
        if (at_ == end_) {
            // Refills once the buffer is used up. A count of 0 means end of file or a read error;
            // Failed tells them apart.
            end_ = std::fread(buffer_.get(), 1, kReadBytes, file_.get());
            at_ = 0;
            if (end_ == 0) {
                lineOver_ = true;
                return {};
            }
        }
        const void* lineBreak = std::memchr(buffer_.get() + at_, '\n', end_ - at_);
        // The size includes the '\n': with at_ at 10 and the break at 14, the size is 5. Without a
        // break the rest of the buffer is returned, and the line goes on after the next refill.
        const std::size_t size =
            lineBreak ? std::size_t(static_cast<const char*>(lineBreak) - buffer_.get()) - at_ + 1
                      : end_ - at_;
        return {buffer_.get() + at_, size};
    }
    void Consume(std::size_t size) {
        at_ += size;
        // Checks the last byte taken. A partial Consume (as SameLine does) leaves the line open
        // unless that byte was '\n'.
        endedWithBreak_ = buffer_[at_ - 1] == '\n';
        lineOver_ = endedWithBreak_;
    }
    // Whether the line just read ended with a line break (the file's last may not).
    bool EndedWithBreak() const { return endedWithBreak_; }
    // Must follow every finished line; until then Peek keeps returning empty.
    void NextLine() {
        lineOver_ = false;
        endedWithBreak_ = false;
    }
    void SkipLine() {
        for (std::string_view piece = Peek(); !piece.empty(); piece = Peek())
            Consume(piece.size());
        NextLine();
    }

  private:
    File file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t at_ = 0, end_ = 0;
    bool lineOver_ = false;
    bool endedWithBreak_ = false;
};

// FNV-1a over the line's bytes, its line break included.
std::uint64_t HashPiece(std::uint64_t hash, std::string_view piece) {
    for (const char c : piece) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Gives one hash per line, a last line without a break included. An empty file gives none, while a
// lone "\n" is a one-byte piece and counts as a line.
bool HashLines(const std::string& path, std::vector<std::uint64_t>& hashes,
               const std::atomic<bool>& cancel, std::string& error) {
    LineReader reader;
    if (!reader.Open(path)) {
        error = Why("cannot open", path);
        return false;
    }
    for (;;) {
        std::uint64_t hash = 0xcbf29ce484222325ull;
        bool any = false;
        for (std::string_view piece = reader.Peek(); !piece.empty(); piece = reader.Peek()) {
            hash = HashPiece(hash, piece);
            reader.Consume(piece.size());
            any = true;
        }
        if (!any)
            break;
        hashes.push_back(hash);
        reader.NextLine();
        // Cancel is checked every 65536 lines. Returning false with `error` empty is how the
        // caller knows the run was cancelled.
        if ((hashes.size() & 0xffff) == 0 && cancel.load(std::memory_order_relaxed))
            return false;
    }
    // Read errors look like end of file in Peek, so they are checked only after the loop.
    if (reader.Failed()) {
        error = Why("cannot read", path);
        return false;
    }
    return true;
}

// Whether the current lines of both readers are the same bytes; reads both to their end.
bool SameLine(LineReader& left, LineReader& right) {
    bool same = true;
    for (;;) {
        const std::string_view a = left.Peek(), b = right.Peek();
        if (a.empty() || b.empty()) {
            // Equal only when both lines end at the same byte.
            same = same && a.empty() && b.empty();
            break;
        }
        // Comparing the shorter piece keeps both readers in step across buffer edges that differ:
        // pieces of 5 and 3 bytes are compared 3 at a time, then continue.
        const std::size_t size = std::min(a.size(), b.size());
        same = same && std::memcmp(a.data(), b.data(), size) == 0;
        left.Consume(size);
        right.Consume(size);
    }
    // Finishes whatever a mismatch left unread, so both readers stand at their next lines.
    left.SkipLine();
    right.SkipLine();
    return same;
}

// The blocks with every pair of lines taken as equal checked byte for byte: a pair whose
// hashes matched by chance becomes a block of its own.
bool CheckEqualLines(const std::string& leftFile, const std::string& rightFile,
                     std::uint64_t leftLines, const std::vector<DiffBlock>& blocks,
                     std::vector<DiffBlock>& checked, const std::atomic<bool>& cancel,
                     std::string& error) {
    LineReader left, right;
    if (!left.Open(leftFile)) {
        error = Why("cannot open", leftFile);
        return false;
    }
    if (!right.Open(rightFile)) {
        error = Why("cannot open", rightFile);
        return false;
    }
    std::uint64_t x = 0, y = 0;
    // Joins a block that touches the last one on both sides: {4,1,4,1} followed by {5,2,5,0}
    // becomes {4,3,4,1}.
    auto add = [&checked](const DiffBlock& block) {
        DiffBlock* last = checked.empty() ? nullptr : &checked.back();
        if (last && last->LeftStart + last->LeftCount == block.LeftStart &&
            last->RightStart + last->RightCount == block.RightStart) {
            last->LeftCount += block.LeftCount;
            last->RightCount += block.RightCount;
        } else {
            checked.push_back(block);
        }
    };
    // Outside the blocks, lines pair one to one, so x and y advance together until left line
    // untilX.
    auto equalRun = [&](std::uint64_t untilX) {
        for (; x < untilX; ++x, ++y) {
            if ((x & 0xffff) == 0 && cancel.load(std::memory_order_relaxed))
                return false;
            if (!SameLine(left, right))
                add(DiffBlock{x, 1, y, 1});
        }
        return true;
    };
    for (const DiffBlock& block : blocks) {
        if (!equalRun(block.LeftStart))
            return false;
        // The lines inside a block are skipped unread, since they count as differing anyway.
        for (std::uint64_t i = 0; i < block.LeftCount; ++i)
            left.SkipLine();
        for (std::uint64_t i = 0; i < block.RightCount; ++i)
            right.SkipLine();
        add(block);
        x += block.LeftCount;
        y += block.RightCount;
    }
    if (!equalRun(leftLines))
        return false;
    if (left.Failed() || right.Failed()) {
        error = Why("cannot read", left.Failed() ? leftFile : rightFile);
        return false;
    }
    return true;
}

// `failed_` keeps a record of any short write, so Close can report it.
class DiffWriter {
  public:
    bool Open(const std::string& path) {
        file_.reset(std::fopen(path.c_str(), "wb"));
        return file_ != nullptr;
    }
    void Text(std::string_view text) {
        if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size())
            failed_ = true;
    }
    void Line(LineReader& reader, char prefix) {
        const char mark[1] = {prefix};
        Text({mark, 1});
        for (std::string_view piece = reader.Peek(); !piece.empty(); piece = reader.Peek()) {
            Text(piece);
            reader.Consume(piece.size());
        }
        if (!reader.EndedWithBreak())
            Text("\n\\ No newline at end of file\n");
        reader.NextLine();
    }
    // Call it once, after Open succeeded: release() leaves file_ empty.
    bool Close() {
        const bool closed = std::fclose(file_.release()) == 0;
        return closed && !failed_;
    }

  private:
    File file_;
    bool failed_ = false;
};

// "@@ -a,b +c,d @@": a and c count from 1; a range of no lines names the line before it.
std::string HunkHeader(std::uint64_t leftStart, std::uint64_t leftCount, std::uint64_t rightStart,
                       std::uint64_t rightCount) {
    // Start 5 with count 3 gives "6,3"; start 5 with count 0 gives "5,0", naming the line before
    // the insertion point.
    auto range = [](std::uint64_t start, std::uint64_t count) {
        return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
    };
    return "@@ -" + range(leftStart, leftCount) + " +" + range(rightStart, rightCount) + " @@\n";
}

bool WriteHunks(const std::string& leftFile, const std::string& rightFile,
                const std::string& resultFile, std::uint64_t leftLines,
                const std::vector<DiffBlock>& blocks, const std::atomic<bool>& cancel,
                std::string& error) {
    LineReader left, right;
    DiffWriter out;
    if (!left.Open(leftFile)) {
        error = Why("cannot open", leftFile);
        return false;
    }
    if (!right.Open(rightFile)) {
        error = Why("cannot open", rightFile);
        return false;
    }
    if (!out.Open(resultFile)) {
        error = Why("cannot make", resultFile);
        return false;
    }
    // The file header is written only when there are changes, so identical files leave the file
    // empty.
    if (!blocks.empty())
        out.Text("--- " + leftFile + "\n+++ " + rightFile + "\n");
    std::uint64_t x = 0, y = 0; // the readers' next lines
    // Lines between hunks are read and dropped on both sides in step.
    auto skipTo = [&](std::uint64_t toX) {
        for (; x < toX; ++x, ++y) {
            left.SkipLine();
            right.SkipLine();
        }
    };
    for (std::size_t first = 0; first < blocks.size();) {
        if (cancel.load(std::memory_order_relaxed))
            break;
        // The blocks whose context lines touch or overlap make one hunk.
        std::size_t last = first;
        while (last + 1 < blocks.size() &&
               blocks[last + 1].LeftStart - (blocks[last].LeftStart + blocks[last].LeftCount) <=
                   2 * kContext)
            ++last;
        const DiffBlock& a = blocks[first];
        const DiffBlock& b = blocks[last];
        const std::uint64_t before = std::min(kContext, a.LeftStart);
        const std::uint64_t leftEnd = std::min(leftLines, b.LeftStart + b.LeftCount + kContext);
        const std::uint64_t after = leftEnd - (b.LeftStart + b.LeftCount);
        // The context before a block is unchanged lines, so the right side steps back by the same
        // count.
        const std::uint64_t leftStart = a.LeftStart - before, rightStart = a.RightStart - before;
        const std::uint64_t rightEnd = b.RightStart + b.RightCount + after;
        out.Text(HunkHeader(leftStart, leftEnd - leftStart, rightStart, rightEnd - rightStart));
        skipTo(leftStart);
        for (std::size_t i = first; i <= last; ++i) {
            // Unchanged lines are copied from the left file, and the right file's copy is skipped.
            for (; x < blocks[i].LeftStart; ++x, ++y) {
                out.Line(left, ' ');
                right.SkipLine();
            }
            for (std::uint64_t k = 0; k < blocks[i].LeftCount; ++k, ++x)
                out.Line(left, '-');
            for (std::uint64_t k = 0; k < blocks[i].RightCount; ++k, ++y)
                out.Line(right, '+');
        }
        for (; x < leftEnd; ++x, ++y) {
            out.Line(left, ' ');
            right.SkipLine();
        }
        first = last + 1;
    }
    // The writer is closed before the readers are checked; on any failure the caller removes the
    // file.
    const bool closed = out.Close();
    if (!closed) {
        error = Why("cannot write", resultFile);
        return false;
    }
    if (left.Failed() || right.Failed()) {
        error = Why("cannot read", left.Failed() ? leftFile : rightFile);
        return false;
    }
    return true;
}

} // namespace

LineDiffResult WriteLineDiff(const std::string& leftFile, const std::string& rightFile,
                             const std::string& resultFile, const std::atomic<bool>& cancel) {
    LineDiffResult result;
    std::vector<DiffBlock> checked;
    std::uint64_t leftLines = 0;
    {
        std::vector<std::uint64_t> left, right;
        if (!HashLines(leftFile, left, cancel, result.Error) ||
            !HashLines(rightFile, right, cancel, result.Error)) {
            // HashLines fails without an error message only when cancelled.
            if (result.Error.empty())
                result.Error = "cancelled";
            return result;
        }
        // Hashes are 8 bytes per line; they are dropped at 719 before the byte-for-byte pass.
        leftLines = left.size();
        const std::vector<DiffBlock> blocks = LineEditScript(left, right, cancel);
        if (cancel.load()) {
            result.Error = "cancelled";
            return result;
        }
        left = {};
        right = {};
        if (!CheckEqualLines(leftFile, rightFile, leftLines, blocks, checked, cancel,
                             result.Error)) {
            if (result.Error.empty())
                result.Error = "cancelled";
            return result;
        }
    }
    const bool written =
        WriteHunks(leftFile, rightFile, resultFile, leftLines, checked, cancel, result.Error);
    // On any failure or a late cancel the partial file is removed.
    if (!written || cancel.load()) {
        std::remove(resultFile.c_str());
        if (result.Error.empty())
            result.Error = "cancelled";
        return result;
    }
    // Counts come from the checked blocks, so lines whose hashes matched by chance are counted
    // too.
    for (const DiffBlock& block : checked) {
        result.Added += block.RightCount;
        result.Removed += block.LeftCount;
    }
    result.Identical = checked.empty();
    result.Ok = true;
    return result;
}
