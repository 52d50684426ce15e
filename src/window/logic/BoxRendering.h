#pragma once
// The output boxes' decoded outputs (DecodedOutput.h) over each run's raw captures. A run's
// boxes catch up in slices of time: while it runs at each live update, after its end in
// the window's timer ticks, so that a large output never holds the event loop long. The
// boxes show a run's outputs from its first bytes (BeginDecoded) until they are wholly
// decoded (EndLive); runs nest, the innermost last, as the front ends' live outputs do.
#include "TerminalDecoder.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

class DecodedOutput;
class OutputCapture;
class WindowControls;

// One run's two streams: raw captures and what the boxes show of them.
struct BoxRendering {
    std::shared_ptr<OutputCapture> Raw[2];
    std::shared_ptr<DecodedOutput> Shown[2];
    bool Begun = false;    // the boxes show Shown
    bool RawEnded = false; // the run has ended; the boxes end once all is decoded

    // Takes bytes of standard output (0) or standard error (1); false once they cannot
    // be kept (OutputCapture::Append).
    bool Append(int stream, const char* data, std::size_t size);
    // Decodes both streams for about `slice`; whether both are wholly decoded.
    bool CatchUp(std::chrono::steady_clock::duration slice);
    bool Finished() const;
};

class BoxRenderings {
  public:
    // How long one update or tick decodes: well under the event loop's longest wait.
    static constexpr std::chrono::milliseconds kSlice{15};

    explicit BoxRenderings(WindowControls& controls) : controls_(controls) {}

    // A new run's captures, rendered with `options`. Runs that ended but are not yet
    // wholly shown are finished first: their boxes end before the new run's begin.
    std::shared_ptr<BoxRendering> Start(TerminalOptions options);
    // The run's first bytes: the boxes show it from now on.
    void Show(BoxRendering& run);
    // A live update: decodes a slice, then the boxes take it in.
    void Update(BoxRendering& run);
    // The run's captures are finished: its boxes end now when all is decoded, else in
    // the timer's ticks. A run never shown is forgotten.
    void RunEnded(const std::shared_ptr<BoxRendering>& run);
    // A timer tick: ended runs decode a slice, and end when wholly decoded. Whether any
    // still waits.
    bool Tick();
    bool Pending() const;
    // Re-renders with `options`: the innermost run's boxes, or, when no run is live, the
    // output the boxes show (`output` and `error` raw captures), anew from their start.
    void Rerender(TerminalOptions options, const std::shared_ptr<OutputCapture>& output,
                  const std::shared_ptr<OutputCapture>& error);

  private:
    void Begin(BoxRendering& run);
    void End(BoxRendering& run);
    void FinishEndedAbove(const BoxRendering* run);

    WindowControls& controls_;
    std::vector<std::shared_ptr<BoxRendering>> runs_; // the innermost last
};
