#pragma once
// The live outputs an output box shows while jobs run, innermost last: a run started
// while another one shows (a nested Execute) shows its own capture until it ends, and
// then the other one's shows again. A box keeps its previous text until a capture first
// has bytes; when a run ends, its box holds exactly that run's output, even an empty one.
// The box itself (a toolkit's control) asks at each update what to do.
#include <memory>
#include <vector>

class OutputCapture;

class LiveOutputs {
  public:
    // What a box does at an update.
    enum class Step {
        None, // nothing live, or the innermost capture has no bytes yet: keep the text
        Show, // start showing the innermost capture from its start
        Grow, // take in what arrived in the capture shown
    };

    // From now on the box shows `capture` (once it has bytes).
    void Begin(std::shared_ptr<OutputCapture> capture);
    // What to do with the innermost capture (Current()) now.
    Step Update();
    // The box no longer shows the innermost capture (its text was replaced by other
    // means): it shows it again from its start at the next update.
    void Hidden();

    struct Ended {
        std::shared_ptr<OutputCapture> Capture;
        bool Shown = false; // whether the box showed it; else it still shows what it had
    };
    // The innermost run ended: the box now holds its capture's whole text. The run
    // outside it, if any, shows again at its next update.
    Ended End();

    bool IsLive() const { return !live_.empty(); }
    // The innermost capture; null when nothing is live.
    const std::shared_ptr<OutputCapture>& Current() const;

  private:
    struct Live {
        std::shared_ptr<OutputCapture> Capture;
        bool Shown = false;
    };
    std::vector<Live> live_; // the innermost last
};
