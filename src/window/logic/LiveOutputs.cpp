/*
 * Keeps a stack of captures, innermost last. Update tells the box, at each tick, whether to show
 * the innermost capture fresh, grow it, or leave its text. End pops the innermost capture and
 * marks the outer one unshown, so it is redrawn from its start.
 */
#include "LiveOutputs.h"

#include "OutputCapture.h"

#include <utility>

void LiveOutputs::Begin(std::shared_ptr<OutputCapture> capture) {
    live_.push_back(Live{std::move(capture), false});
}

LiveOutputs::Step LiveOutputs::Update() {
    if (live_.empty())
        return Step::None;
    Live& innermost = live_.back();
    if (innermost.Shown)
        return Step::Grow;
    // A capture with no bytes yet leaves the box's previous text in place.
    if (innermost.Capture->Size() == 0)
        return Step::None;
    innermost.Shown = true;
    return Step::Show;
}

void LiveOutputs::Hidden() {
    if (!live_.empty())
        live_.back().Shown = false;
}

LiveOutputs::Ended LiveOutputs::End() {
    if (live_.empty())
        return Ended{};
    Ended ended{std::move(live_.back().Capture), live_.back().Shown};
    live_.pop_back();
    // The box now holds the inner run's text, so the outer capture must be shown again from its
    // start.
    if (!live_.empty())
        live_.back().Shown = false;
    return ended;
}

const std::shared_ptr<OutputCapture>& LiveOutputs::Current() const {
    // A static null lets a reference be returned when nothing is live.
    static const std::shared_ptr<OutputCapture> kNone;
    return live_.empty() ? kNone : live_.back().Capture;
}
