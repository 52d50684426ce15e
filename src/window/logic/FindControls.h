#pragma once
// What the find bar's logic (OutputFind, through WindowLogic) asks of a front end. Part of
// WindowControls; each call has a harmless default so that a front end without the bar
// builds and never shows it.
//
// A front end with the bar:
// - builds the bar's controls from FindBarDescription() (one bar, moved to the box it
//   serves) and forwards their events by name as the other controls' go: Edit7's Change,
//   CheckBox6, CheckBox7 and CheckBox8's Click, Button12 (previous), Button13 (next) and
//   Button14 (close) Click;
// - raises for the text boxes Memo1, Memo2 and Memo3: Find on Ctrl+F in the box; Change
//   whenever the box's text changes other than by growing at its end (typing, undo, a
//   replaced text, a new capture shown, a hand-over between its views);
// - turns keys into clicks: Enter in Edit7 is Button13's Click, Shift+Enter Button12's,
//   F3 and Shift+F3 (in the bar, or in the box it serves) the same, Esc in the bar
//   Button14's; Ctrl+F in the bar selects Edit7's text;
// - on StartFindTicks, calls WindowLogic::FindTick from its event loop (a 0 ms timer)
//   until it returns false;
// - highlights in the part of the box it draws the matches WindowLogic::FindMatchesIn
//   gives, asking again on RepaintMatches.
// Places in a box's text are byte offsets into the text it shows (BoxText's bytes).
#include <cstddef>
#include <memory>
#include <string>

class OutputCapture;
class OutputText;

class FindControls {
  public:
    virtual ~FindControls() = default;

    // A bar control's text ("Edit7") or check ("CheckBox6"); setting a check raises no event.
    virtual std::string ControlText(const std::string& /*name*/) { return {}; }
    virtual bool ControlChecked(const std::string& /*name*/) { return false; }
    virtual void SetControlChecked(const std::string& /*name*/, bool /*checked*/) {}

    // Shows the bar along the box named `box` ("Memo2"), moving it there, or hides it
    // (`box` empty).
    virtual void ShowFindBar(const std::string& /*box*/) {}
    // Label10: the count of matches, or (`error`: in red) why the pattern cannot be searched.
    virtual void SetFindStatus(const std::string& /*text*/, bool /*error*/) {}

    // The text the box shows when it keeps it as an OutputText (a large text, a capture
    // shown live), valid until the box's next Change; nullptr when it keeps it otherwise,
    // and the logic then reads BoxText.
    virtual const OutputText* BoxOutputText(const std::string& /*box*/) { return nullptr; }
    // The box's text as bytes, line breaks as it holds them.
    virtual std::string BoxText(const std::string& /*box*/) { return {}; }
    // Where the box's selection starts (the caret when nothing is selected).
    virtual std::size_t CaretByte(const std::string& /*box*/) { return 0; }
    // Selects [start, start + length) in the box and scrolls it into view.
    virtual void SelectBytes(const std::string& /*box*/, std::size_t /*start*/,
                             std::size_t /*length*/) {}
    // The matches to highlight in the box changed: draw its visible part again.
    virtual void RepaintMatches(const std::string& /*box*/) {}

    // The line filter: the box shows `lines` (the matching lines, each after its number
    // and ":") read-only in place of its text, following it as it grows at each
    // FilterGrew, until EndFilter; then it shows its own text again, editable as before,
    // with the caret at `caret` scrolled into view.
    virtual void ShowFilter(const std::string& /*box*/, std::shared_ptr<OutputCapture> /*lines*/) {}
    virtual void FilterGrew(const std::string& /*box*/) {}
    virtual void EndFilter(const std::string& /*box*/, std::size_t /*caret*/) {}
    // Where the caret is in the filtered view (a byte of `lines`).
    virtual std::size_t FilterCaretByte(const std::string& /*box*/) { return 0; }

    // Work is pending: call WindowLogic::FindTick from the event loop until it returns false.
    virtual void StartFindTicks() {}
};
