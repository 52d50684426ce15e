#pragma once
// One stream as its box shows it, following the stream's raw capture: CatchUp decodes the
// next raw bytes (TerminalDecoder) into a capture of the shown text of its own (LF line
// breaks, no escape sequences) and the style runs into a StyleRunStore. The unfinished
// line is the shown text's tail: it may still change, the committed text before it never
// does. Other options (overwrite on or off) mean a new object over the same raw capture.
//
// CatchUp and the reading of the tail and the styles belong to one thread (the window's);
// the shown capture may be read from any.
#include "StyleRunStore.h"
#include "TerminalDecoder.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class OutputCapture;

class DecodedOutput {
  public:
    // Raw bytes read at once.
    static constexpr std::size_t kReadBlock = 64u << 10;

    DecodedOutput(std::shared_ptr<const OutputCapture> raw, TerminalOptions options,
                  std::size_t shownMemory = std::size_t(64) << 20,
                  std::size_t styleMemory = StyleRunStore::kDefaultMemory);
    ~DecodedOutput();
    DecodedOutput(const DecodedOutput&) = delete;
    DecodedOutput& operator=(const DecodedOutput&) = delete;

    // Decodes about `budget` more raw bytes (at least one block's worth when there are
    // any); once the raw capture is finished and all of it decoded, the tail is committed
    // and Finished() holds. Whether anything was decoded.
    bool CatchUp(std::size_t budget);
    // Whether the raw capture is finished and all its bytes decoded.
    bool Finished() const { return finished_; }
    // How many raw bytes are decoded, and how many wait.
    std::size_t DecodedRawBytes() const { return rawDone_; }
    std::size_t PendingRawBytes() const;

    const std::shared_ptr<const OutputCapture>& Raw() const { return raw_; }
    const TerminalOptions& Options() const { return options_; }
    // The committed text: it only grows.
    const std::shared_ptr<OutputCapture>& Committed() const { return shown_; }
    std::size_t CommittedSize() const;
    // The unfinished line after the committed text, and its runs (within Tail()).
    const std::string& Tail() const { return decoder_.CurrentLine(); }
    const std::vector<StyleRun>& TailStyles() const { return decoder_.CurrentLineStyles(); }

    // The shown text: committed text and tail.
    std::size_t Size() const { return CommittedSize() + Tail().size(); }
    void Read(std::size_t from, std::size_t size, char* out) const;
    std::string Text() const;
    // Whether any text is drawn in a style of its own.
    bool HasStyles() const { return !runs_.Empty() || !TailStyles().empty(); }
    // The runs of the committed text that touch [from, to), clipped, appended to `out`.
    void CommittedStylesIn(std::size_t from, std::size_t to, std::vector<StyleRun>& out) const {
        runs_.RunsIn(from, to, out);
    }
    // Why the shown text or its runs could not be kept (a full disk); empty while all is
    // well.
    std::string Error() const;

  private:
    std::shared_ptr<const OutputCapture> raw_;
    TerminalOptions options_;
    TerminalDecoder decoder_;
    std::shared_ptr<OutputCapture> shown_;
    StyleRunStore runs_;
    DecodedText taken_;
    std::string block_;
    std::size_t rawDone_ = 0;
    bool finished_ = false;
};
