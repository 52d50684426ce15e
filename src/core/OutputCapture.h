#pragma once
// One output stream of a running job: its bytes as received, or with line breaks made
// uniform as they arrive (CR LF, lone CR and lone LF each become LF), held in memory
// up to a limit and beyond it in an unlinked temporary file, so that an endless output
// never exhausts memory. A view reads it while it grows, also from another thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// How far the temporary file may grow. An endless output must not fill the disk (or, where
// the temporary folder is in memory, the memory): the file stops short of the larger of
// MinimumFreeBytes and MinimumFreePercent of its file system, and at FileLimit bytes.
struct SpillLimits {
    static constexpr std::uint64_t kDefaultFileLimit = std::uint64_t(16) << 30;
    std::uint64_t FileLimit = kDefaultFileLimit;
    std::uint64_t MinimumFreeBytes = std::uint64_t(1) << 30;
    unsigned MinimumFreePercent = 5;
};

// The environment variable that sets a user's own FileLimit, in MiB (decimal).
inline constexpr const char* kSpillLimitVariable = "VELBRASK_SPILL_LIMIT_MIB";

// The default limits, FileLimit taken from kSpillLimitVariable when it holds a decimal
// number of MiB above 0.
SpillLimits DefaultSpillLimits();

class OutputCapture {
  public:
    static constexpr std::size_t kDefaultMemoryLimit = std::size_t(64) << 20;

    // Uniform: CR LF, a lone CR and a lone LF each kept as LF. AsReceived: every byte kept
    // as it came (a job's raw output, which a terminal decoder reads).
    enum class LineBreaks { Uniform, AsReceived };

    explicit OutputCapture(std::size_t memoryLimit = kDefaultMemoryLimit,
                           SpillLimits spillLimits = DefaultSpillLimits(),
                           LineBreaks lineBreaks = LineBreaks::Uniform);
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    // A finished capture over the bytes of an existing file, read where they lie (nothing
    // is copied): a kept output shown again. Null when the file cannot be opened; `error`
    // then says why.
    static std::shared_ptr<OutputCapture> OfFile(const std::string& path, std::string& error);
    OutputCapture& operator=(const OutputCapture&) = delete;

    // Takes bytes as they arrive. Uniform: a CR at the end is held until the next byte
    // shows whether an LF follows. Returns false once the temporary file cannot be written (the
    // disk is full) or would pass its limits: what was kept stays readable, later bytes
    // are dropped, and Error() says why and where.
    bool Append(const char* data, std::size_t size);
    // The stream has ended: a held CR becomes LF.
    void Finish();
    // Whether Finish was called: Size() is then final.
    bool Finished() const;

    // Bytes kept so far (a held CR not counted).
    std::size_t Size() const;
    // Copies `size` bytes from `offset` (within Size()) into `out`. Bytes the temporary
    // file cannot give back show as zeros.
    void Read(std::size_t offset, std::size_t size, char* out) const;
    // As Read, but false when the temporary file could not be read back; `error` then says
    // so and why. For a copy that must not pass zeros off as the output (a save).
    bool ReadChecked(std::size_t offset, std::size_t size, char* out, std::string& error) const;
    // How many of the `size` bytes from `offset` lie alike, one after the other: all in
    // the temporary file (`descriptor` is then the file's and `fileOffset` their place in
    // it) or none of them (`descriptor` is -1). The file's bytes never change and its
    // descriptor stays open for the capture's life, so the system may copy them straight
    // from the file.
    std::size_t FileStretch(std::size_t offset, std::size_t size, int& descriptor,
                            std::uint64_t& fileOffset) const;
    // The bytes [offset, offset + size) where they lie in memory, or nullptr when not all
    // of them are held there. The bytes in memory never move: the pointer stays valid for
    // the capture's life.
    const char* Peek(std::size_t offset, std::size_t size) const;
    // The whole text; for outputs small enough to be held as one text.
    std::string Text() const;
    // Whether the bytes went to the temporary file.
    bool Spilled() const;
    // Why the temporary file could not be written (the system's message, or the limit
    // it reached and its folder); empty while all is well.
    std::string Error() const;

  private:
    struct State;
    State* state_;
};
