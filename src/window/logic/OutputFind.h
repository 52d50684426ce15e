#pragma once
// The find bar's behaviour, once for every front end: it searches the text of the box it
// serves (Memo1, Memo2 or Memo3) in the background, a budget of bytes per tick, selects
// the current match, counts the matches ("12 / 3,456 件") and builds the line filter. It
// reaches the window through FindControls (see there what a front end does); WindowLogic
// owns it and forwards the bar's events to it.
//
// The search runs from the text's start; the first match at or after the caret (wrapping
// once all is searched) is selected as soon as it is found. A box that grows (a running
// job's capture) is searched on as it grows; a box whose text changed otherwise is
// searched again from the start, and its selection is left to the user.
//
// The filter writes each line that holds a match, after its number and ":", into an
// OutputCapture of its own, which spills to a temporary file beyond kFilterMemory, so a
// filter of millions of lines stays bounded. The box shows it read-only while it is on.
#include "FindControls.h"
#include "OutputText.h"
#include "TextSearch.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class OutputCapture;

// How the boxes' texts are encoded on this platform: UTF-8, or code page 932 on Windows.
TextEncoding BoxTextEncoding();

// "3,456": thousands separated by commas.
std::string ThousandsText(std::size_t number);

class OutputFind {
  public:
    // Bytes searched (and as many copied into the filter) per tick: a few milliseconds' work.
    static constexpr std::size_t kTickBytes = std::size_t(4) << 20;
    // The filtered lines kept in memory; more go to a temporary file.
    static constexpr std::size_t kFilterMemory = std::size_t(8) << 20;

    OutputFind(FindControls& controls, TextEncoding encoding);
    ~OutputFind();
    OutputFind(const OutputFind&) = delete;
    OutputFind& operator=(const OutputFind&) = delete;

    // Opens the bar for the box named `box` (moving it from another box) and searches for
    // the bar's pattern. Returns false when the bar already served that box.
    bool Open(const std::string& box);
    // Hides the bar; the box shows its whole text again. Returns the box it served.
    std::string Close();
    // The box's text changed other than by growing at its end.
    void BoxChanged(const std::string& box);
    // The pattern or an option changed: searches again from the start.
    void PatternChanged();
    // "一致する行だけ表示" was clicked: the filter follows its check.
    void FilterClicked();
    // Selects the next or the previous match (wrapping), from the current one or the caret.
    void Next();
    void Previous();
    // Searches on (and fills the filter) for a budget; returns whether work is pending.
    bool Tick();
    // Cheap: asks for ticks when the box's text grew since the last tick.
    void Poll();

    // The matches overlapping [from, to) of `box`'s text, to highlight.
    std::vector<TextMatch> MatchesIn(const std::string& box, std::size_t from,
                                     std::size_t to) const;

    // The box served; empty while the bar is hidden.
    const std::string& Box() const { return box_; }
    bool Filtered() const { return filterLines_ != nullptr; }
    // The current match, if one is selected.
    const std::optional<TextMatch>& Current() const { return current_; }

  private:
    void Resolve();
    void Forget();
    void StartTicks();
    bool Pending() const;
    void Select(const TextMatch& match);
    void Settle();
    void ShowCount();
    std::size_t Here() const;
    void StartFilter();
    void RestartFilter();
    void StopFilter();
    bool FillFilter(std::size_t budget);
    std::size_t OriginalCaret() const;

    FindControls& controls_;
    TextEncoding encoding_;
    std::string box_;

    // The text searched: the box's own OutputText, or mirror_ over its bytes.
    OutputText mirror_;
    bool mirrorFresh_ = false;
    const OutputText* source_ = nullptr;
    std::unique_ptr<TextSearch> search_;
    std::string pattern_;
    SearchOptions options_;
    std::string error_;

    std::optional<TextMatch> current_;
    // What the search selects as it finds: the first match from origin_ (after a new
    // pattern), the next after or the previous before a byte (a step asked for before
    // the search reached a match).
    enum class Goal { None, First, Next, Previous };
    Goal goal_ = Goal::None;
    std::size_t origin_ = 0;
    std::size_t searchedSize_ = 0; // the text's size at the last tick
    bool ticking_ = false;
    std::string status_;
    bool statusError_ = false;
    std::size_t countShown_ = SIZE_MAX;

    std::shared_ptr<OutputCapture> filterLines_;
    std::size_t filterWritten_ = 0; // lines of the search written whole
    bool filterInLine_ = false;     // the line filterWritten_ is being copied
    std::size_t filterCopied_ = 0;  // up to this byte of the text
    std::size_t filterCaret_ = 0;   // the box's caret when the filter came on
};
