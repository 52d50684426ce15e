#include "OutputCapture.h"

#include "SpillFile.h"
#include "Translate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Bytes beyond the memory limit are gathered to this size before they go to the file,
// so that a stream of small reads costs few writes.
constexpr std::size_t kWriteBatch = 1 << 20;

// "16 GiB", "300 MiB", or bytes for a size of neither unit.
std::string SizeText(std::uint64_t bytes) {
    if (bytes != 0 && bytes % (std::uint64_t(1) << 30) == 0)
        return std::to_string(bytes >> 30) + " GiB";
    if (bytes != 0 && bytes % (std::uint64_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return Substitute(VT_("%1 バイト"), {std::to_string(bytes)});
}

} // namespace

SpillLimits DefaultSpillLimits() {
    SpillLimits limits;
    const char* text = std::getenv(kSpillLimitVariable);
    if (text == nullptr || *text == '\0' || std::strspn(text, "0123456789") != std::strlen(text))
        return limits;
    std::uint64_t mebibytes = 0;
    for (const char* digit = text; *digit != '\0'; ++digit) {
        // A number too large to mean anything leaves no limit short of the disk's.
        if (mebibytes > (UINT64_MAX >> 20) / 10) {
            limits.FileLimit = UINT64_MAX;
            return limits;
        }
        mebibytes = mebibytes * 10 + static_cast<std::uint64_t>(*digit - '0');
    }
    if (mebibytes > 0)
        limits.FileLimit = std::min(mebibytes, UINT64_MAX >> 20) << 20;
    return limits;
}

// The kept bytes, in order: `memory`, then `fileSize` bytes in the file, then `pending`
// (bound for the file, or kept here once the file failed). The lock lets a view read
// while another thread appends.
struct OutputCapture::State {
    // The whole limit at once, when the capture is made (before its program starts): the
    // system gives pages only as they are written, the text is never copied to grow, what
    // Peek gave stays where it is, and the first bytes to arrive wait for no allocation.
    State(std::size_t limit, SpillLimits spill, LineBreaks breaks)
        : memoryLimit(limit), spillLimits(spill), lineBreaks(breaks) {
        memory.reserve(memoryLimit);
    }

    std::size_t memoryLimit;
    SpillLimits spillLimits;
    LineBreaks lineBreaks;
    bool finished = false;
    mutable std::mutex lock;
    std::string memory;
    SpillFile file;
    bool spilled = false;
    std::size_t fileSize = 0;
    std::string pending;
    std::string error;
    bool heldCR = false;
    std::string uniform; // reused for a chunk whose line breaks change

    std::size_t Size() const { return memory.size() + fileSize + pending.size(); }
    bool Store(const char* data, std::size_t size);
    bool Flush();
    bool RoomForPending();
};

bool OutputCapture::State::Store(const char* data, std::size_t size) {
    if (!error.empty())
        return size == 0;
    if (memory.size() < memoryLimit) {
        const std::size_t taken = std::min(size, memoryLimit - memory.size());
        memory.append(data, taken);
        data += taken;
        size -= taken;
    }
    if (size == 0)
        return true;
    if (!spilled) {
        spilled = true;
        if (!file.Open(error))
            return false;
    }
    pending.append(data, size);
    return pending.size() < kWriteBatch || Flush();
}

// Whether the file may take `pending` within its limits; when not, `error` says which
// limit and where. A file system that cannot tell its free space is left to fail by itself.
bool OutputCapture::State::RoomForPending() {
    const SpillLimits& limits = spillLimits;
    if (fileSize + pending.size() > limits.FileLimit) {
        error = Substitute(VT_("一時ファイルが上限の %1 に達しました (フォルダ %2)。上限は環境変数 "
                               "%3 に MiB 単位で指定できます。"),
                           {SizeText(limits.FileLimit), file.Folder(), kSpillLimitVariable});
        return false;
    }
    std::uint64_t available = 0, total = 0;
    if (!file.FreeSpace(available, total))
        return true;
    const std::uint64_t keep =
        std::max(limits.MinimumFreeBytes, total / 100 * limits.MinimumFreePercent);
    if (available < pending.size() || available - pending.size() < keep) {
        error =
            Substitute(VT_("フォルダ %1 の空き容量が %2 を下回るため、これ以上書き込みません。"),
                       {file.Folder(), SizeText(keep)});
        return false;
    }
    return true;
}

bool OutputCapture::State::Flush() {
    // What the file may not take stays here, readable; nothing more is taken.
    if (!RoomForPending())
        return false;
    const std::size_t written = file.Write(pending.data(), pending.size(), error);
    fileSize += written;
    pending.erase(0, written);
    // What the file did not take stays here, readable; nothing more is taken.
    return error.empty();
}

OutputCapture::OutputCapture(std::size_t memoryLimit, SpillLimits spillLimits,
                             LineBreaks lineBreaks)
    : state_(new State(memoryLimit, spillLimits, lineBreaks)) {}

std::shared_ptr<OutputCapture> OutputCapture::OfFile(const std::string& path, std::string& error) {
    auto capture = std::make_shared<OutputCapture>(0, DefaultSpillLimits(), LineBreaks::AsReceived);
    State& s = *capture->state_;
    std::uint64_t size = 0;
    if (!s.file.OpenExisting(path, size, error))
        return nullptr;
    if (size > SIZE_MAX) {
        error = "ファイルが大きすぎます: " + path;
        return nullptr;
    }
    s.spilled = true;
    s.fileSize = static_cast<std::size_t>(size);
    s.finished = true;
    return capture;
}

OutputCapture::~OutputCapture() {
    delete state_;
}

bool OutputCapture::Append(const char* data, std::size_t size) {
    std::lock_guard<std::mutex> guard(state_->lock);
    State& s = *state_;
    if (size == 0)
        return s.error.empty();
    const bool heldBefore = s.heldCR;
    if (s.lineBreaks == LineBreaks::AsReceived || (!heldBefore && !std::memchr(data, '\r', size)))
        return s.Store(data, size);
    // CR LF, a lone CR and a lone LF each become one LF; a CR at the end waits for the
    // next byte, which may be its LF.
    std::string& out = s.uniform;
    out.clear();
    std::size_t i = 0;
    if (s.heldCR) {
        out += '\n';
        s.heldCR = false;
        if (data[0] == '\n')
            i = 1;
    }
    while (i < size) {
        // The bytes up to the next CR go over as they are.
        const void* found = std::memchr(data + i, '\r', size - i);
        const std::size_t cr =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
        out.append(data + i, cr - i);
        if (cr == size)
            break;
        if (cr + 1 == size) {
            s.heldCR = true;
            break;
        }
        out += '\n';
        i = data[cr + 1] == '\n' ? cr + 2 : cr + 1;
    }
    return s.Store(out.data(), out.size());
}

void OutputCapture::Finish() {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->finished = true;
    if (state_->heldCR) {
        state_->heldCR = false;
        state_->Store("\n", 1);
    }
}

bool OutputCapture::Finished() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->finished;
}

std::size_t OutputCapture::Size() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->Size();
}

void OutputCapture::Read(std::size_t offset, std::size_t size, char* out) const {
    std::string ignored;
    ReadChecked(offset, size, out, ignored);
}

bool OutputCapture::ReadChecked(std::size_t offset, std::size_t size, char* out,
                                std::string& error) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    const State& s = *state_;
    bool whole = true;
    const std::size_t inMemory = s.memory.size();
    if (offset < inMemory) {
        const std::size_t part = std::min(size, inMemory - offset);
        std::memcpy(out, s.memory.data() + offset, part);
        offset += part;
        out += part;
        size -= part;
    }
    const std::size_t fileEnd = inMemory + s.fileSize;
    if (size > 0 && offset < fileEnd) {
        const std::size_t part = std::min(size, fileEnd - offset);
        // A file that cannot be read back shows as zero bytes rather than stale ones.
        std::string reason;
        if (!s.file.ReadAt(offset - inMemory, part, out, reason)) {
            std::memset(out, 0, part);
            error = Substitute(VT_("出力の一時ファイル (フォルダ %1) を読めません: %2"),
                               {s.file.Folder(), reason});
            whole = false;
        }
        offset += part;
        out += part;
        size -= part;
    }
    const std::size_t pendingEnd = fileEnd + s.pending.size();
    if (size > 0 && offset < pendingEnd) {
        const std::size_t part = std::min(size, pendingEnd - offset);
        std::memcpy(out, s.pending.data() + (offset - fileEnd), part);
        out += part;
        size -= part;
    }
    // Asked past the end: nothing there.
    if (size > 0)
        std::memset(out, 0, size);
    return whole;
}

std::size_t OutputCapture::FileStretch(std::size_t offset, std::size_t size, int& descriptor,
                                       std::uint64_t& fileOffset) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    const State& s = *state_;
    const std::size_t inMemory = s.memory.size();
    const std::size_t fileEnd = inMemory + s.fileSize;
    descriptor = -1;
    fileOffset = 0;
    if (offset < inMemory)
        return std::min(size, inMemory - offset);
    if (offset >= fileEnd)
        return size;
    descriptor = s.file.Descriptor();
    fileOffset = offset - inMemory;
    return std::min(size, fileEnd - offset);
}

const char* OutputCapture::Peek(std::size_t offset, std::size_t size) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    const std::string& memory = state_->memory;
    return offset + size <= memory.size() ? memory.data() + offset : nullptr;
}

std::string OutputCapture::Text() const {
    std::string text(Size(), '\0');
    Read(0, text.size(), text.data());
    return text;
}

bool OutputCapture::Spilled() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->spilled;
}

std::string OutputCapture::Error() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->error;
}
