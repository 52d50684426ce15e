// The find bar on Windows: its strip over the top of the box it serves, its keys, the
// ticks that search in the background without holding up the window, the matches
// highlighted in the box, and the line filter in a read-only view laid over the box.
#include "Unit1.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr int kFindBarFirstId = 800;
constexpr int kFilterViewId = 850;
constexpr UINT_PTR kFindTimerId = 7;
// Ticks run back to back for at most this long, and only while no input waits, before
// the loop takes its messages again.
constexpr auto kTickRun = std::chrono::milliseconds(30);
const char* const kBoxes[] = {"Memo1", "Memo2", "Memo3"};

bool Held(int key) {
    return GetKeyState(key) < 0;
}

int BoxIndex(const std::string& box) {
    for (int i = 0; i < 3; ++i) {
        if (box == kBoxes[i])
            return i;
    }
    return -1;
}

RECT RectIn(HWND window, HWND parent) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

} // namespace

void TForm1::CreateFindBar() {
    findBar_.Create(window_, kFindBarFirstId,
                    [this](const char* control, WindowEvent event) { Raise(control, event); });
    findBar_.AddTips([this](HWND control, const char* text) { AddTip(control, text); });
    for (int i = 0; i < 3; ++i)
        memoMatches_[i].Attach(Control(kBoxes[i]));
}

LiveOutputBox* TForm1::OutputBoxNamed(const std::string& box) {
    if (box == "Memo2")
        return &outputBox_;
    if (box == "Memo3")
        return &errorBox_;
    return nullptr;
}

EditMatches* TForm1::MatchesOf(const std::string& box) {
    const int index = BoxIndex(box);
    return index < 0 ? nullptr : &memoMatches_[index];
}

HWND TForm1::BoxWindow(const std::string& box) {
    if (filterView_ && !filterBox_.empty() && box == filterBox_)
        return filterView_->Handle();
    if (LiveOutputBox* output = OutputBoxNamed(box))
        return output->FocusWindow();
    return box == "Memo1" ? Control(box) : nullptr;
}

std::string TForm1::BoxShownBy(HWND window) {
    if (!window)
        return {};
    if (filterView_ && window == filterView_->Handle())
        return filterBox_;
    for (const char* box : kBoxes) {
        if (window == Control(box))
            return box;
        const LiveOutputBox* output = OutputBoxNamed(box);
        if (output && output->View() && window == output->View()->Handle())
            return box;
    }
    return {};
}

// The bar's controls, and a box's text changing: typed, replaced, handed to its view, or
// edited in the view (which tells as an EDIT does). Growth at the end is no change.
bool TForm1::OnFindCommand(int id, int code) {
    if (findBar_.OnCommand(id, code) || id == kFilterViewId)
        return true;
    if (code != EN_CHANGE)
        return false;
    for (int i = 0; i < 3; ++i) {
        const int editId = GetDlgCtrlID(Control(kBoxes[i]));
        LiveOutputBox* output = OutputBoxNamed(kBoxes[i]);
        if (id == editId) {
            memoMatches_[i].TextChanged();
            if (output && output->Appending()) {
                liveCopyStale_[i] = liveCopied_[i];
                return true;
            }
            CopyLiveText(i);
            Raise(kBoxes[i], WindowEvent::Change);
            return true;
        }
        if (output && id == editId + 1) {
            Raise(kBoxes[i], WindowEvent::Change);
            return true;
        }
    }
    return false;
}

// Ctrl+F in a box opens the bar for it (in the bar: selects the pattern); with the bar
// open, F3 and Shift+F3 in the bar or its box, Enter and Shift+Enter in the pattern go to
// the next and the previous match, and Esc in the bar closes it.
bool TForm1::FindKey(const MSG& message) {
    if (message.message != WM_KEYDOWN)
        return false;
    const WPARAM key = message.wParam;
    const bool control = Held(VK_CONTROL);
    const bool shift = Held(VK_SHIFT);
    const bool inBar = findBar_.Shown() && findBar_.Holds(message.hwnd);
    if (Held(VK_MENU))
        return false;
    if (control) {
        if (key != 'F')
            return false;
        if (inBar) {
            FocusButton("Edit7");
            return true;
        }
        const std::string box = BoxShownBy(message.hwnd);
        if (box.empty())
            return false;
        Raise(box.c_str(), WindowEvent::Find);
        return true;
    }
    if (!findBar_.Shown())
        return false;
    const bool step = (key == VK_F3 && (inBar || BoxShownBy(message.hwnd) == findBox_)) ||
                      (key == VK_RETURN && message.hwnd == findBar_.Control("Edit7"));
    if (step) {
        Raise(shift ? "Button12" : "Button13", WindowEvent::Click);
        return true;
    }
    if (key == VK_ESCAPE && inBar) {
        Raise("Button14", WindowEvent::Click);
        return true;
    }
    return false;
}

void TForm1::StartFindTicks() {
    if (!findTicking_ && window_)
        findTicking_ = ::SetTimer(window_, kFindTimerId, USER_TIMER_MINIMUM, nullptr) != 0;
}

bool TForm1::OnFindTimer(UINT_PTR timer) {
    if (timer != kFindTimerId)
        return false;
    const auto until = std::chrono::steady_clock::now() + kTickRun;
    bool pending = false;
    do {
        pending = logic_.FindTick();
    } while (pending && std::chrono::steady_clock::now() < until &&
             HIWORD(GetQueueStatus(QS_INPUT)) == 0);
    if (!pending) {
        KillTimer(window_, kFindTimerId);
        findTicking_ = false;
    }
    return true;
}

std::string TForm1::ControlText(const std::string& name) {
    return findBar_.Text(name);
}

// The find bar's check boxes and the window's own (CheckBox9).
bool TForm1::ControlChecked(const std::string& name) {
    HWND control = Control(name);
    return control && SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TForm1::SetControlChecked(const std::string& name, bool checked) {
    if (HWND control = Control(name))
        SendMessageA(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TForm1::ShowFindBar(const std::string& box) {
    findBox_ = box;
    if (box.empty()) {
        findBar_.Hide();
        findBar_.SetStatus(std::string(), false);
    }
    for (int i = 0; i < 3; ++i)
        CopyLiveText(i);
    LayOut();
    SyncMatchSources();
}

void TForm1::SetFindStatus(const std::string& text, bool error) {
    findBar_.SetStatus(text, error);
}

// The box's text starts below the strip; the filter's view stands where the text does.
void TForm1::PlaceFindBar() {
    if (findBox_.empty())
        return;
    HWND edit = Control(findBox_);
    const RECT rect = RectIn(edit, window_);
    const int height = findBar_.Height(dpi_);
    const RECT strip = {rect.left, rect.top, rect.right, rect.top + height};
    const int width = rect.right - rect.left;
    const int below = std::max(0, static_cast<int>(rect.bottom - rect.top) - height);
    SetWindowPos(edit, nullptr, rect.left, rect.top + height, width, below,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    findBar_.Show(strip, dpi_, GetWindow(edit, GW_HWNDPREV));
    if (filterView_ && !filterBox_.empty()) {
        const auto font = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
        if (reinterpret_cast<HFONT>(SendMessageA(filterView_->Handle(), WM_GETFONT, 0, 0)) != font)
            filterView_->SetFont(font);
        SetWindowPos(filterView_->Handle(), edit, rect.left, rect.top + height, width, below,
                     SWP_NOACTIVATE);
    }
}

// The box the bar serves highlights the matches, in its EDIT and in its large view (made
// when its output grew large).
void TForm1::SyncMatchSources() {
    for (const char* box : kBoxes) {
        const bool on = findBox_ == box;
        auto source = [this, name = std::string(box)](std::size_t from, std::size_t to) {
            return logic_.FindMatchesIn(name, from, to);
        };
        EditMatches& matches = *MatchesOf(box);
        if (matches.HasMatchSource() != on)
            matches.SetMatchSource(on ? EditMatches::MatchSource(source) : nullptr);
        const LiveOutputBox* output = OutputBoxNamed(box);
        BigTextView* view = output ? output->View() : nullptr;
        if (view && view->HasMatchSource() != on)
            view->SetMatchSource(on ? BigTextView::MatchSource(source) : nullptr);
    }
}

// The copy of a live box's text is kept while the bar serves it and the output shows in
// its EDIT; it grows with the EDIT, so the search goes on over what arrives.
void TForm1::CopyLiveText(int box) {
    const LiveOutputBox* output = OutputBoxNamed(kBoxes[box]);
    liveCopied_[box] = findBox_ == kBoxes[box] && output && output->IsLive() && !output->IsLarge();
    liveCopyStale_[box] = false;
    if (liveCopied_[box])
        liveCopies_[box].SetBytes(memoMatches_[box].Text());
    else
        liveCopies_[box].Clear();
}

// After a box took in output: its copy grows, its view may be new, and a filtered box
// stays covered.
void TForm1::AfterBoxUpdate() {
    // The copy stays the text searched after the run ends, until the box's next change.
    for (int box = 0; box < 3; ++box) {
        if (liveCopied_[box] && liveCopyStale_[box]) {
            liveCopies_[box].SetBytes(memoMatches_[box].Text());
            liveCopyStale_[box] = false;
        }
    }
    SyncMatchSources();
    LiveOutputBox* output = filterView_ ? OutputBoxNamed(filterBox_) : nullptr;
    if (!output)
        return;
    if (IsWindowVisible(output->Edit()))
        ShowWindow(output->Edit(), SW_HIDE);
    if (output->View() && IsWindowVisible(output->View()->Handle()))
        ShowWindow(output->View()->Handle(), SW_HIDE);
}

const OutputText* TForm1::BoxOutputText(const std::string& box) {
    const LiveOutputBox* output = OutputBoxNamed(box);
    if (output && output->IsLarge())
        return &output->View()->Text();
    const int index = BoxIndex(box);
    return index >= 0 && liveCopied_[index] ? &liveCopies_[index] : nullptr;
}

std::string TForm1::BoxText(const std::string& box) {
    EditMatches* matches = MatchesOf(box);
    return matches ? matches->Text() : std::string();
}

std::size_t TForm1::CaretByte(const std::string& box) {
    const LiveOutputBox* output = OutputBoxNamed(box);
    if (output && output->IsLarge())
        return output->View()->SelectionStart();
    EditMatches* matches = MatchesOf(box);
    return matches ? matches->SelectionStart() : 0;
}

void TForm1::SelectBytes(const std::string& box, std::size_t start, std::size_t length) {
    const LiveOutputBox* output = OutputBoxNamed(box);
    if (output && output->IsLarge())
        output->View()->SelectRange(start, length);
    else if (EditMatches* matches = MatchesOf(box))
        matches->Select(start, length);
}

void TForm1::RepaintMatches(const std::string& box) {
    const LiveOutputBox* output = OutputBoxNamed(box);
    if (output && output->View())
        output->View()->Redraw();
    if (EditMatches* matches = MatchesOf(box))
        matches->Repaint();
}

// The filtered lines show read-only in a view of their own where the box's text shows;
// the box is hidden under it, so it cannot be edited while the filter is on.
void TForm1::ShowFilter(const std::string& box, std::shared_ptr<OutputCapture> lines) {
    HWND shown = BoxWindow(box);
    if (!shown)
        return;
    const bool hadFocus = GetFocus() == shown;
    if (!filterView_)
        filterView_ = std::make_unique<BigTextView>(window_, kFilterViewId);
    filterBox_ = box;
    filterView_->SetCapture(std::move(lines));
    filterView_->SetReadOnly(true);
    LayOut();
    ShowWindow(shown, SW_HIDE);
    ShowWindow(filterView_->Handle(), SW_SHOWNA);
    if (hadFocus)
        SetFocus(filterView_->Handle());
}

void TForm1::FilterGrew(const std::string& box) {
    if (filterView_ && box == filterBox_)
        filterView_->Grow();
}

void TForm1::EndFilter(const std::string& box, std::size_t caret) {
    if (!filterView_ || box != filterBox_)
        return;
    const bool hadFocus = GetFocus() == filterView_->Handle();
    ShowWindow(filterView_->Handle(), SW_HIDE);
    filterView_->Clear();
    filterBox_.clear();
    HWND shown = BoxWindow(box);
    ShowWindow(shown, SW_SHOWNA);
    SelectBytes(box, caret, 0);
    if (hadFocus)
        SetFocus(shown);
}

std::size_t TForm1::FilterCaretByte(const std::string& box) {
    return filterView_ && box == filterBox_ ? filterView_->Cursor() : 0;
}
