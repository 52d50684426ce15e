#include "OutputFind.h"

#include "OutputCapture.h"
#include "Translate.h"

#include <algorithm>
#include <cstring>

std::string ThousandsText(std::size_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

OutputFind::OutputFind(FindControls& controls, TextEncoding encoding)
    : controls_(controls), encoding_(encoding) {}

OutputFind::~OutputFind() = default;

bool OutputFind::Open(const std::string& box) {
    if (box == box_)
        return false;
    if (!box_.empty())
        Close();
    box_ = box;
    controls_.ShowFindBar(box_);
    PatternChanged();
    FilterClicked();
    return true;
}

std::string OutputFind::Close() {
    std::string box = std::move(box_);
    box_.clear();
    if (box.empty())
        return box;
    if (filterLines_) {
        // The box comes back at the line the caret was on in the filter.
        const std::size_t caret = OriginalCaret();
        filterLines_.reset();
        controls_.EndFilter(box, caret);
    }
    search_.reset();
    source_ = nullptr;
    mirror_.Clear();
    mirrorFresh_ = false;
    current_.reset();
    goal_ = Goal::None;
    status_.clear();
    countShown_ = SIZE_MAX;
    controls_.RepaintMatches(box);
    controls_.ShowFindBar(std::string());
    return box;
}

// The text searched is the box's: its own OutputText, or a copy of its bytes that is
// taken again after each change. A new text is searched from the start.
void OutputFind::Resolve() {
    const OutputText* text = controls_.BoxOutputText(box_);
    bool restart = false;
    if (!text) {
        if (!mirrorFresh_) {
            mirror_.SetBytes(controls_.BoxText(box_));
            mirrorFresh_ = true;
            restart = true;
        }
        text = &mirror_;
    } else if (mirrorFresh_) {
        mirror_.Clear();
        mirrorFresh_ = false;
    }
    if (text != source_ || !search_) {
        const bool renewed = search_ != nullptr;
        source_ = text;
        search_ = std::make_unique<TextSearch>(*text);
        error_ = search_->SetPattern(pattern_, options_);
        restart = false;
        // Another text: what was found and filtered belonged to the one before.
        if (renewed)
            Forget();
    }
    if (restart) {
        search_->Restart();
        Forget();
    }
}

void OutputFind::Forget() {
    current_.reset();
    searchedSize_ = 0;
    if (filterLines_)
        RestartFilter();
}

void OutputFind::PatternChanged() {
    if (box_.empty())
        return;
    pattern_ = controls_.ControlText("Edit7");
    options_.CaseSensitive = controls_.ControlChecked("CheckBox6");
    options_.RegularExpression = controls_.ControlChecked("CheckBox7");
    options_.Encoding = encoding_;
    Resolve();
    error_ = search_->SetPattern(pattern_, options_);
    current_.reset();
    // Typing on finds the longer pattern where the shorter one was selected.
    goal_ = Goal::First;
    origin_ = controls_.CaretByte(box_);
    searchedSize_ = 0;
    if (filterLines_)
        RestartFilter();
    controls_.RepaintMatches(box_);
    ShowCount();
    StartTicks();
}

void OutputFind::BoxChanged(const std::string& box) {
    if (box.empty() || box != box_)
        return;
    mirrorFresh_ = false;
    const OutputText* before = source_;
    Resolve();
    if (source_ == before && source_ != &mirror_) {
        search_->Restart();
        Forget();
    }
    // Typing keeps the caret where it is: nothing is selected under the user's hands. An
    // output box's new text (a run's output) is searched for the first match still sought.
    if (goal_ == Goal::First && box_ != "Memo1")
        origin_ = controls_.CaretByte(box_);
    else
        goal_ = Goal::None;
    controls_.RepaintMatches(box_);
    ShowCount();
    StartTicks();
}

void OutputFind::FilterClicked() {
    if (box_.empty())
        return;
    const bool on = controls_.ControlChecked("CheckBox8");
    if (on && !filterLines_)
        StartFilter();
    else if (!on && filterLines_)
        StopFilter();
}

void OutputFind::StartFilter() {
    filterCaret_ = controls_.CaretByte(box_);
    RestartFilter();
    controls_.RepaintMatches(box_);
}

void OutputFind::RestartFilter() {
    filterLines_ = std::make_shared<OutputCapture>(kFilterMemory);
    filterWritten_ = 0;
    filterInLine_ = false;
    filterCopied_ = 0;
    controls_.ShowFilter(box_, filterLines_);
    StartTicks();
}

void OutputFind::StopFilter() {
    const std::size_t caret = OriginalCaret();
    filterLines_.reset();
    controls_.EndFilter(box_, caret);
    controls_.RepaintMatches(box_);
    if (current_)
        controls_.SelectBytes(box_, current_->Start, current_->Length);
}

// The line of the box's text that the filter's caret is on: its number is read where the
// filtered line starts. Where there is none, the caret the box had.
std::size_t OutputFind::OriginalCaret() const {
    if (!filterLines_ || !search_)
        return filterCaret_;
    const OutputCapture& lines = *filterLines_;
    std::size_t at = std::min(controls_.FilterCaretByte(box_), lines.Size());
    // After the last line break: the last line.
    if (at == lines.Size() && at > 0)
        --at;
    char chunk[256];
    while (at > 0) {
        const std::size_t from = at > sizeof chunk ? at - sizeof chunk : 0;
        lines.Read(from, at - from, chunk);
        const void* lf = nullptr;
        for (std::size_t i = at - from; i > 0 && !lf; --i) {
            if (chunk[i - 1] == '\n')
                lf = chunk + i - 1;
        }
        if (lf) {
            at = from + static_cast<std::size_t>(static_cast<const char*>(lf) - chunk) + 1;
            break;
        }
        at = from;
    }
    const std::size_t length = std::min<std::size_t>(24, lines.Size() - at);
    lines.Read(at, length, chunk);
    std::size_t number = 0;
    std::size_t digits = 0;
    while (digits < length && chunk[digits] >= '0' && chunk[digits] <= '9')
        number = number * 10 + static_cast<std::size_t>(chunk[digits++] - '0');
    if (digits == 0)
        return filterCaret_;
    std::size_t low = 0;
    std::size_t high = search_->LineCount();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (search_->LineAt(middle).Number < number)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < search_->LineCount() && search_->LineAt(low).Number == number)
        return search_->LineAt(low).Start;
    return filterCaret_;
}

// Copies the lines that hold a match into the filter, each after its number, for about
// `budget` bytes. A line is copied as far as the text holds it, and on as it grows.
bool OutputFind::FillFilter(std::size_t budget) {
    bool wrote = false;
    while (budget > 0) {
        if (!filterInLine_) {
            if (filterWritten_ >= search_->LineCount())
                break;
            const TextSearch::Line line = search_->LineAt(filterWritten_);
            const std::string number = std::to_string(line.Number) + ":";
            filterLines_->Append(number.data(), number.size());
            filterCopied_ = line.Start;
            filterInLine_ = true;
            wrote = true;
        }
        const std::size_t size = source_->Size();
        if (filterCopied_ >= size)
            break;
        const std::size_t to = std::min(size, filterCopied_ + std::min(budget, TextSearch::kBlock));
        const char* block = source_->Fetch(filterCopied_, to);
        const std::size_t length = to - filterCopied_;
        const auto* lf = static_cast<const char*>(std::memchr(block, '\n', length));
        const std::size_t copied = lf ? static_cast<std::size_t>(lf - block) + 1 : length;
        filterLines_->Append(block, copied);
        filterCopied_ += copied;
        budget -= std::min(budget, copied);
        wrote = true;
        if (lf) {
            filterInLine_ = false;
            ++filterWritten_;
        }
    }
    return wrote;
}

bool OutputFind::Tick() {
    // Cleared first: a tick that fails on the way asks for ticks again at the next Poll.
    ticking_ = false;
    if (box_.empty())
        return false;
    Resolve();
    search_->Continue(kTickBytes);
    searchedSize_ = source_->Size();
    if (filterLines_ && FillFilter(kTickBytes))
        controls_.FilterGrew(box_);
    Settle();
    if (countShown_ != search_->Count()) {
        countShown_ = search_->Count();
        if (!filterLines_)
            controls_.RepaintMatches(box_);
    }
    ShowCount();
    ticking_ = Pending();
    return ticking_;
}

bool OutputFind::Pending() const {
    if (box_.empty() || !search_)
        return false;
    if (!search_->Done())
        return true;
    if (!filterLines_)
        return false;
    // A line copied as far as the text holds it waits for the text to grow.
    if (filterInLine_)
        return filterCopied_ < source_->Size();
    return filterWritten_ < search_->LineCount();
}

void OutputFind::Poll() {
    if (box_.empty() || ticking_)
        return;
    Resolve();
    if (source_->Size() != searchedSize_ || Pending())
        StartTicks();
}

void OutputFind::StartTicks() {
    if (ticking_ || box_.empty())
        return;
    ticking_ = true;
    controls_.StartFindTicks();
}

// Selects what the search was asked to find, once it has found it.
void OutputFind::Settle() {
    // The filter shows lines, not the box's text: there is nothing to select in it.
    if (filterLines_)
        goal_ = Goal::None;
    std::optional<TextMatch> found;
    switch (goal_) {
    case Goal::None:
        return;
    case Goal::First:
    case Goal::Next:
        found = search_->NextMatch(origin_);
        break;
    case Goal::Previous:
        // Before the origin, or (wrapping) the last of all once all is searched.
        // Known only once the search has passed the origin.
        if (search_->SearchedTo() < origin_ && !search_->Done())
            return;
        found = search_->PreviousMatch(origin_);
        break;
    }
    if (!found)
        return;
    goal_ = Goal::None;
    Select(*found);
}

void OutputFind::Select(const TextMatch& match) {
    current_ = match;
    if (!filterLines_)
        controls_.SelectBytes(box_, match.Start, match.Length);
    ShowCount();
}

std::size_t OutputFind::Here() const {
    return controls_.CaretByte(box_);
}

void OutputFind::Next() {
    if (box_.empty() || !search_ || !error_.empty() || filterLines_)
        return;
    std::size_t from = Here();
    if (current_ && from == current_->Start)
        ++from;
    origin_ = from;
    goal_ = Goal::Next;
    Settle();
    StartTicks();
}

void OutputFind::Previous() {
    if (box_.empty() || !search_ || !error_.empty() || filterLines_)
        return;
    origin_ = Here();
    goal_ = Goal::Previous;
    Settle();
    StartTicks();
}

void OutputFind::ShowCount() {
    std::string text;
    bool error = false;
    if (!error_.empty() || (search_ && !search_->Error().empty())) {
        // A refused pattern, or a search that had to stop (too complex for the text).
        text = !error_.empty() ? error_ : search_->Error();
        error = true;
    } else if (!pattern_.empty() && search_) {
        const std::size_t count = search_->Count();
        if (count == 0)
            text = search_->Done() ? VT_("見つかりません") : VT_("検索中…");
        else if (current_)
            text = Substitute(VT_("%1 / %2 件"),
                              {ThousandsText(current_->Index + 1), ThousandsText(count)});
        else
            text = Substitute(VT_("%1 件"), {ThousandsText(count)});
    }
    if (text == status_ && error == statusError_)
        return;
    status_ = text;
    statusError_ = error;
    controls_.SetFindStatus(text, error);
}

std::vector<TextMatch> OutputFind::MatchesIn(const std::string& box, std::size_t from,
                                             std::size_t to) const {
    if (box.empty() || box != box_ || !search_ || filterLines_)
        return {};
    return search_->MatchesIn(from, to);
}
