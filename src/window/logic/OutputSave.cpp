/*
 * Writes a text snapshot to a file on a worker thread, one block at a time, through a
 * ReplacingFile that is committed only after the last block. The constructor starts the thread and
 * the destructor joins it. The worker shares its progress (done_), final state and error message
 * with the owner, and error_ is read and written under errorLock_. When the snapshot has
 * LfShownAsCrLf set, each bare LF is written as CR LF.
 */
#include "OutputSave.h"

#include "ReplacingFile.h"
#include "TextSnapshot.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

OutputSave::OutputSave(std::shared_ptr<const TextSnapshot> text, std::string path,
                       std::size_t blockBytes)
    : text_(std::move(text)), path_(std::move(path)),
      blockBytes_(std::max<std::size_t>(blockBytes, 1)) {
    worker_ = std::thread([this] { Run(); });
}

OutputSave::~OutputSave() {
    Cancel();
    worker_.join();
}

std::size_t OutputSave::Size() const {
    return text_->Size();
}

std::string OutputSave::Error() const {
    std::lock_guard<std::mutex> lock(errorLock_);
    return error_;
}

void OutputSave::Run() {
    // Failed stays the outcome when Write throws, with the exception's text as the error.
    State end = State::Failed;
    try {
        end = Write();
    } catch (const std::exception& error) {
        // Reading the capture's temporary file failed.
        std::lock_guard<std::mutex> lock(errorLock_);
        error_ = error.what();
    }
    state_ = end;
}

OutputSave::State OutputSave::Write() {
    ReplacingFile file;
    const auto failed = [&] {
        std::lock_guard<std::mutex> lock(errorLock_);
        error_ = file.Error();
        return State::Failed;
    };
    if (!file.Open(path_))
        return failed();
    const std::size_t size = text_->Size();
    std::vector<char> block(std::min(size, blockBytes_));
    std::string shown;
    bool lastWasCr = false;
    for (std::size_t from = 0; from < size;) {
        if (cancel_)
            return State::Cancelled; // the file's destructor removes what was written
        const std::size_t take = std::min(size - from, blockBytes_);
        text_->Read(from, take, block.data());
        bool written = false;
        // Example: the block "a\nb\r\n" is written as "a\r\nb\r\n", leaving the existing CR LF
        // alone.
        if (text_->LfShownAsCrLf) {
            shown.clear();
            AppendShownLineBreaks(block.data(), take, lastWasCr, shown);
            written = file.Write(shown.data(), shown.size());
        } else {
            written = file.Write(block.data(), take);
        }
        if (!written)
            return failed();
        from += take;
        done_ = from;
    }
    if (cancel_)
        return State::Cancelled;
    if (!file.Commit())
        return failed();
    return State::Saved;
}

void AppendShownLineBreaks(const char* block, std::size_t size, bool& lastWasCr, std::string& out) {
    out.reserve(out.size() + size + size / 8);
    std::size_t from = 0;
    while (from < size) {
        const void* found = std::memchr(block + from, '\n', size - from);
        const std::size_t lf =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - block) : size;
        out.append(block + from, lf - from);
        if (lf == size)
            break;
        // For an LF at the block's first byte, the preceding byte was the previous block's last,
        // so "x\r" then "\nz" yields no extra CR.
        const bool crBefore = lf > 0 ? block[lf - 1] == '\r' : lastWasCr;
        out.append(crBefore ? "\n" : "\r\n");
        from = lf + 1;
    }
    if (size > 0)
        lastWasCr = block[size - 1] == '\r';
}
