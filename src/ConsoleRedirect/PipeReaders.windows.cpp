/*
 * Two threads, one per stream, wait until Begin hands them the pipe handles. Each thread then
 * repeats overlapped reads, pushing every chunk into the queue and setting wake_ when Push returns
 * true. stop_ is manual-reset, so a single SetEvent in Finish reaches both readers. Finish
 * releases any reader still waiting for Begin and joins both threads, which makes it usable both
 * before Begin and after a failed thread start.
 */
#include "PipeReaders.windows.h"

#include <memory>
#include <system_error>

namespace {

constexpr DWORD kReadSize = 64 << 10; // the pipe's buffer

HANDLE NewEvent(BOOL manualReset) {
    HANDLE event = CreateEventA(nullptr, manualReset, FALSE, nullptr);
    if (event == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateEvent");
    return event;
}

} // namespace

PipeReaders::PipeReaders(std::size_t bound)
    : queue_(bound), wake_(NewEvent(FALSE)), stop_(NewEvent(TRUE)) {
    try {
        for (int i = 0; i < 2; ++i)
            readers_[i] = std::thread([this, i] { Read(static_cast<OutputStream>(i)); });
    } catch (...) {
        Finish();
        throw;
    }
}

void PipeReaders::Begin(HANDLE output, HANDLE error) {
    {
        std::lock_guard<std::mutex> held(startLock_);
        begun_ = true;
        pipes_[0] = output;
        pipes_[1] = error;
    }
    started_.notify_all();
}

void PipeReaders::Read(OutputStream stream) {
    HANDLE pipe = nullptr;
    {
        std::unique_lock<std::mutex> held(startLock_);
        started_.wait(held, [this] { return begun_; });
        pipe = pipes_[static_cast<int>(stream)];
    }
    // A null or invalid handle counts as a stream that has ended at once.
    if (pipe != nullptr && pipe != INVALID_HANDLE_VALUE) {
        try {
            WinHandle readDone(NewEvent(TRUE));
            std::unique_ptr<char[]> buffer(new char[kReadSize]);
            while (queue_.WaitForRoom()) {
                OVERLAPPED overlapped{};
                overlapped.hEvent = readDone.Get();
                if (!ReadFile(pipe, buffer.get(), kReadSize, nullptr, &overlapped) &&
                    GetLastError() != ERROR_IO_PENDING)
                    break; // every write end is closed; a failed read ends it the same way
                const HANDLE waited[2] = {readDone.Get(), stop_.Get()};
                // Anything other than readDone, whether the stop event or a failed wait, ends this
                // reader without marking the stream as ended.
                if (WaitForMultipleObjects(2, waited, FALSE, INFINITE) != WAIT_OBJECT_0) {
                    // The system must be done with the buffer before it goes.
                    CancelIoEx(pipe, &overlapped);
                    DWORD ignored = 0;
                    GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);
                    return;
                }
                DWORD count = 0;
                // A failed completion, such as the child closing its end, ends the stream. A
                // zero-byte completion pushes nothing.
                if (!GetOverlappedResult(pipe, &overlapped, &count, FALSE))
                    break;
                if (count > 0 && queue_.Push(stream, std::string(buffer.get(), count)))
                    SetEvent(wake_.Get());
            }
        } catch (const std::exception&) {
            // No memory or no event for the next read: the stream ends here.
        }
    }
    // The stream is marked as ended only when the queue is not stopping, and the taker is woken
    // only when MarkEnded returns true.
    if (!queue_.Stopping() && queue_.MarkEnded(stream))
        SetEvent(wake_.Get());
}

void PipeReaders::Finish() {
    queue_.Stop();
    {
        // A reader still waiting for its pipe goes without one.
        std::lock_guard<std::mutex> held(startLock_);
        begun_ = true;
    }
    started_.notify_all();
    if (stop_.IsOpen())
        SetEvent(stop_.Get());
    for (std::thread& reader : readers_) {
        if (reader.joinable())
            reader.join();
    }
}
