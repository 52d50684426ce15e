/*
 * Follows a raw output capture and turns its bytes into the text a box shows. CatchUp reads the
 * raw capture in blocks and feeds them to the terminal decoder. Whatever the decoder has committed
 * then moves into a capture of this object's own and a style run store. The decoder keeps the
 * unfinished last line, so reading the shown text joins the committed capture with that tail. Once
 * the raw capture is finished and fully decoded, the decoder is finished and the shown capture
 * closed, after which CatchUp does nothing.
 */
#include "DecodedOutput.h"

#include "OutputCapture.h"

#include <algorithm>
#include <cstring>
#include <utility>

// The shown capture takes line breaks as the decoder writes them, so its offsets match the
// decoder's, and the style store is capped at styleMemory.
DecodedOutput::DecodedOutput(std::shared_ptr<const OutputCapture> raw, TerminalOptions options,
                             std::size_t shownMemory, std::size_t styleMemory)
    : raw_(std::move(raw)), options_(options), decoder_(options),
      shown_(std::make_shared<OutputCapture>(shownMemory, DefaultSpillLimits(),
                                             OutputCapture::LineBreaks::AsReceived)),
      runs_(styleMemory) {}

DecodedOutput::~DecodedOutput() = default;

std::size_t DecodedOutput::PendingRawBytes() const {
    return raw_->Size() - rawDone_;
}

bool DecodedOutput::CatchUp(std::size_t budget) {
    if (finished_)
        return false;
    // Finished first: the size read after it is final.
    const bool rawFinished = raw_->Finished();
    const std::size_t rawSize = raw_->Size();
    bool changed = false;
    std::size_t spent = 0;
    // The budget is only checked after a block, so at least one block is decoded even with a
    // budget of zero: with budget 100 and 200 KB waiting, one 64 KB block is read and the loop
    // stops.
    while (rawDone_ < rawSize && (spent == 0 || spent < budget)) {
        const std::size_t size = std::min(kReadBlock, rawSize - rawDone_);
        // Peek gives the bytes in place where the capture holds them in memory; otherwise they are
        // copied into block_, which is reused from call to call.
        const char* bytes = raw_->Peek(rawDone_, size);
        if (bytes == nullptr) {
            block_.resize(size);
            raw_->Read(rawDone_, size, block_.data());
            bytes = block_.data();
        }
        decoder_.Append(bytes, size);
        rawDone_ += size;
        spent += size;
        changed = true;
    }
    if (rawFinished && rawDone_ == rawSize) {
        decoder_.Finish();
        finished_ = true;
        changed = true;
    }
    // Committed text and runs are taken on every call, even with nothing decoded, since Finish may
    // just have committed the tail.
    decoder_.TakeCommitted(taken_);
    if (!taken_.Text.empty())
        shown_->Append(taken_.Text.data(), taken_.Text.size());
    runs_.Add(taken_.Styles);
    if (finished_)
        shown_->Finish();
    return changed;
}

std::size_t DecodedOutput::CommittedSize() const {
    return shown_->Size();
}

// Bytes below the committed size come from the shown capture, the rest from the tail: with 100
// committed bytes and a 10-byte tail, Read(95, 10) takes 5 from the capture and tail[0..5).
void DecodedOutput::Read(std::size_t from, std::size_t size, char* out) const {
    const std::size_t committed = CommittedSize();
    if (from < committed) {
        const std::size_t part = std::min(size, committed - from);
        shown_->Read(from, part, out);
        from += part;
        out += part;
        size -= part;
    }
    if (size > 0)
        std::memcpy(out, Tail().data() + (from - committed), size);
}

std::string DecodedOutput::Text() const {
    std::string text(Size(), '\0');
    Read(0, text.size(), text.data());
    return text;
}

// The shown capture's error wins; the style store's is reported only when the shown text has none.
std::string DecodedOutput::Error() const {
    std::string error = shown_->Error();
    return error.empty() ? runs_.Error() : error;
}
