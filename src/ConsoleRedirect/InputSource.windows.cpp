/*
 * A background thread reads the input source one piece at a time, and only when asked. The runner
 * calls Ask, waits on the event from Event, and then calls Take to collect the piece and learn
 * whether the input has ended. The runner and the thread share State through a shared pointer, so
 * the state outlives the runner for as long as a blocking read is still pending. Stop sets the
 * stopping flag and cancels the thread's synchronous read, and the destructor then waits at most
 * 100 ms for the thread to end.
 */
#include "InputSource.windows.h"

#include <condition_variable>
#include <io.h>
#include <mutex>
#include <vector>

namespace {

constexpr DWORD kPieceSize = 64 << 10;

} // namespace

// Shared by the runner and the reading thread, which may outlive the runner while a read
// that cannot be cancelled waits.
struct InputSource::State {
    HANDLE source = INVALID_HANDLE_VALUE;
    // The event is manual-reset, so it stays signalled until Take resets it.
    WinHandle ready{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    std::mutex lock;
    std::condition_variable changed;
    bool asked = false;
    bool stopping = false;
    bool hasPiece = false;
    bool ended = false;
    std::string piece;
};

namespace {

// Each round waits for an Ask or a Stop, then reads up to kPieceSize bytes outside the lock, then
// publishes the piece under the lock and sets the event. A failed read or a zero-byte read marks
// the end, and the thread then returns.
DWORD WINAPI ReadPieces(void* parameter) {
    // The thread holds the state until it ends.
    std::unique_ptr<std::shared_ptr<InputSource::State>> held(
        static_cast<std::shared_ptr<InputSource::State>*>(parameter));
    InputSource::State& state = **held;
    std::vector<char> buffer(kPieceSize);
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(state.lock);
            state.changed.wait(guard, [&state] { return state.asked || state.stopping; });
            if (state.stopping)
                return 0;
            state.asked = false;
        }
        DWORD got = 0;
        const bool read = ReadFile(state.source, buffer.data(), kPieceSize, &got, nullptr) != 0;
        std::lock_guard<std::mutex> guard(state.lock);
        // A Stop that arrives during the read (CancelSynchronousIo makes the read fail) drops the
        // piece, so nothing is published for a runner that has gone.
        if (state.stopping)
            return 0;
        state.ended = !read || got == 0;
        state.piece.assign(buffer.data(), read ? got : 0);
        state.hasPiece = true;
        SetEvent(state.ready.Get());
        if (state.ended)
            return 0;
    }
}

} // namespace

std::unique_ptr<InputSource> InputSource::ForDescriptor(int fd) {
    return std::unique_ptr<InputSource>(
        new InputSource(reinterpret_cast<HANDLE>(_get_osfhandle(fd))));
}

InputSource::InputSource(HANDLE source) : state_(std::make_shared<State>()) {
    state_->source = source;
    // The thread takes ownership of this heap copy of the shared pointer; it is deleted here only
    // when no thread was created.
    auto* held = new std::shared_ptr<State>(state_);
    thread_.Reset(CreateThread(nullptr, 0, ReadPieces, held, 0, nullptr));
    if (!thread_.IsOpen()) {
        delete held;
        // Without a thread the input simply ends.
        state_->ended = true;
        state_->hasPiece = true;
        SetEvent(state_->ready.Get());
    }
}

InputSource::~InputSource() {
    // The wait is bounded: if a read cannot be cancelled, the thread keeps the shared state alive
    // after this object is gone.
    Stop();
    if (thread_.IsOpen())
        WaitForSingleObject(thread_.Get(), 100);
}

HANDLE InputSource::Event() const {
    return state_->ready.Get();
}

void InputSource::Ask() {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->asked = true;
    state_->changed.notify_one();
}

// Returns false while no piece has been published. Otherwise it moves the piece out and clears the
// flag and the event, so the runner's wait does not fire again until the next piece arrives.
bool InputSource::Take(std::string& piece, bool& ended) {
    std::lock_guard<std::mutex> guard(state_->lock);
    if (!state_->hasPiece)
        return false;
    piece = std::move(state_->piece);
    ended = state_->ended;
    state_->hasPiece = false;
    ResetEvent(state_->ready.Get());
    return true;
}

void InputSource::Stop() {
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        state_->stopping = true;
        state_->changed.notify_one();
    }
    if (thread_.IsOpen())
        CancelSynchronousIo(thread_.Get());
}
