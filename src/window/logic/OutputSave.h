#pragma once
// A box's text saved to a file in the background, so that the window stays usable and a
// running job keeps running: a thread of its own reads the text as it stood when the save
// began (TextSnapshot) and writes it to a new file beside the chosen one, which takes that
// name only once it is whole (ReplacingFile). A cancel or a failure leaves neither a file
// under the chosen name nor a temporary file.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class TextSnapshot;

class OutputSave {
  public:
    enum class State { Running, Saved, Failed, Cancelled };

    // Bytes read and written at once: large enough to cost few system calls, small
    // enough that a cancel takes effect at once.
    static constexpr std::size_t kDefaultBlockBytes = std::size_t(4) << 20;

    // Starts writing `text` to `path`.
    OutputSave(std::shared_ptr<const TextSnapshot> text, std::string path,
               std::size_t blockBytes = kDefaultBlockBytes);
    // A save still running is cancelled and waited for.
    ~OutputSave();
    OutputSave(const OutputSave&) = delete;
    OutputSave& operator=(const OutputSave&) = delete;

    // Asks the save to stop; it ends Cancelled unless the file was already in place.
    void Cancel() { cancel_ = true; }
    State Current() const { return state_; }
    // Bytes of the text written so far, and in all.
    std::size_t Done() const { return done_; }
    std::size_t Size() const;
    const std::string& Path() const { return path_; }
    // Why it failed (the system's message), once Current() is Failed.
    std::string Error() const;

  private:
    void Run();
    State Write();

    std::shared_ptr<const TextSnapshot> text_;
    std::string path_;
    std::size_t blockBytes_;
    std::atomic<bool> cancel_{false};
    std::atomic<State> state_{State::Running};
    std::atomic<std::size_t> done_{0};
    mutable std::mutex errorLock_;
    std::string error_;
    std::thread worker_;
};

// `block` as the box shows it: each LF without a CR before it becomes CR LF. `lastWasCr`
// carries whether the previous block ended in CR.
void AppendShownLineBreaks(const char* block, std::size_t size, bool& lastWasCr, std::string& out);
