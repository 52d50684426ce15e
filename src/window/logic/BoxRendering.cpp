/*
 * Keeps a stack of runs, each with two raw captures and their decoded views, and drives the
 * window's boxes through WindowControls. Start pushes a run, Show begins the boxes on it, Update
 * decodes a slice and refreshes them, and RunEnded marks its end and ends the boxes at once or
 * leaves that to Tick on the timer. End only ever takes the last run, so ended runs above another
 * are decoded wholly before it ends or a new run starts.
 */
#include "BoxRendering.h"

#include "DecodedOutput.h"
#include "OutputCapture.h"
#include "WindowControls.h"

#include <algorithm>

namespace {

constexpr OutputBox kBoxes[2] = {OutputBox::Output, OutputBox::Error};
// Raw bytes decoded between two looks at the clock.
constexpr std::size_t kStep = 256u << 10;

std::shared_ptr<DecodedOutput> Decoded(const std::shared_ptr<OutputCapture>& raw,
                                       TerminalOptions options) {
    return std::make_shared<DecodedOutput>(raw, options);
}

} // namespace

bool BoxRendering::Append(int stream, const char* data, std::size_t size) {
    return Raw[stream]->Append(data, size);
}

bool BoxRendering::CatchUp(std::chrono::steady_clock::duration slice) {
    const auto end = std::chrono::steady_clock::now() + slice;
    for (;;) {
        bool decoded = false;
        for (const std::shared_ptr<DecodedOutput>& shown : Shown)
            decoded = shown->CatchUp(kStep) || decoded;
        // Stops when neither stream moved or the slice is spent; the result says whether both
        // reached their end.
        if (!decoded || std::chrono::steady_clock::now() >= end)
            return Finished();
    }
}

bool BoxRendering::Finished() const {
    return Shown[0]->Finished() && Shown[1]->Finished();
}

std::shared_ptr<BoxRendering> BoxRenderings::Start(TerminalOptions options) {
    // A new run may only sit on runs still live, so every ended run left on top is finished now.
    FinishEndedAbove(nullptr);
    auto run = std::make_shared<BoxRendering>();
    for (int i = 0; i < 2; ++i) {
        run->Raw[i] = std::make_shared<OutputCapture>(OutputCapture::kDefaultMemoryLimit,
                                                      DefaultSpillLimits(),
                                                      OutputCapture::LineBreaks::AsReceived);
        run->Shown[i] = Decoded(run->Raw[i], options);
    }
    runs_.push_back(run);
    return run;
}

void BoxRenderings::Begin(BoxRendering& run) {
    run.Begun = true;
    for (int i = 0; i < 2; ++i)
        controls_.BeginDecoded(kBoxes[i], run.Shown[i]);
}

void BoxRenderings::Show(BoxRendering& run) {
    run.CatchUp(kSlice);
    Begin(run);
}

void BoxRenderings::Update(BoxRendering& run) {
    run.CatchUp(kSlice);
    for (OutputBox box : kBoxes)
        controls_.LiveUpdate(box);
}

void BoxRenderings::End(BoxRendering& run) {
    // EndLive takes in the whole text; a box that showed nothing yet keeps its text when
    // that is the same.
    for (OutputBox box : kBoxes)
        controls_.EndLive(box);
    // The run must be held in runs_; the shared_ptr dropped here may be the last owner.
    runs_.erase(std::find_if(runs_.begin(), runs_.end(),
                             [&run](const auto& held) { return held.get() == &run; }));
}

// Ended runs inside `run` (or all ended runs, for nullptr) are decoded to their end at
// once: the boxes end the innermost run first.
void BoxRenderings::FinishEndedAbove(const BoxRendering* run) {
    // Stops at `run`, at the first run still live, or once the stack is empty.
    while (!runs_.empty() && runs_.back().get() != run && runs_.back()->RawEnded) {
        BoxRendering& ended = *runs_.back();
        // Hour-long slices just mean no deadline: decoding goes on until both streams are
        // finished.
        while (!ended.CatchUp(std::chrono::hours(1))) {
        }
        End(ended);
    }
}

void BoxRenderings::RunEnded(const std::shared_ptr<BoxRendering>& run) {
    run->RawEnded = true;
    // The boxes never took this run, so there is nothing to end.
    if (!run->Begun) {
        runs_.erase(std::remove(runs_.begin(), runs_.end(), run), runs_.end());
        return;
    }
    FinishEndedAbove(run.get());
    // Ends at once only when it is innermost and one slice finishes it; otherwise the boxes
    // refresh and the timer's ticks go on.
    if (runs_.back() == run && run->CatchUp(kSlice)) {
        End(*run);
        return;
    }
    for (OutputBox box : kBoxes)
        controls_.LiveUpdate(box);
    controls_.SetTimer(true);
}

bool BoxRenderings::Tick() {
    // Ends ended runs from the top down; a run still live, or one not finished within its slice,
    // halts the loop.
    while (!runs_.empty() && runs_.back()->RawEnded) {
        BoxRendering& innermost = *runs_.back();
        if (!innermost.CatchUp(kSlice)) {
            for (OutputBox box : kBoxes)
                controls_.LiveUpdate(box);
            break;
        }
        End(innermost);
    }
    return Pending();
}

bool BoxRenderings::Pending() const {
    // Counts ended runs anywhere in the stack, including those under a live run, so the timer
    // stays on for them.
    return std::any_of(runs_.begin(), runs_.end(), [](const auto& run) { return run->RawEnded; });
}

void BoxRenderings::Rerender(TerminalOptions options, const std::shared_ptr<OutputCapture>& output,
                             const std::shared_ptr<OutputCapture>& error) {
    std::shared_ptr<BoxRendering> run;
    if (!runs_.empty()) {
        // Runs outside the innermost are not shown now: they keep what their boxes hold.
        run = runs_.back();
        // The live views are about to be replaced, so the boxes first end the old ones.
        if (run->Begun) {
            for (OutputBox box : kBoxes)
                controls_.EndLive(box);
        }
    } else {
        if (!output || !error)
            return;
        // With no run left, the shown captures become an ended run that the timer decodes anew.
        run = std::make_shared<BoxRendering>();
        run->Raw[0] = output;
        run->Raw[1] = error;
        run->RawEnded = true;
        runs_.push_back(run);
    }
    for (int i = 0; i < 2; ++i)
        run->Shown[i] = Decoded(run->Raw[i], options);
    // A live run not yet begun stays hidden until Show, as with its first bytes.
    if (run->RawEnded || run->Begun)
        Begin(*run);
    if (run->RawEnded)
        controls_.SetTimer(true);
}
