// Live output in an EDIT control, or in the large-text view laid over it.
#include "OutputBox.h"

#include "DecodedOutput.h"
#include "OutputCapture.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

constexpr UINT_PTR kFollowEditId = 21;

} // namespace

std::string BoxTextFromCapture(const char* data, std::size_t size, bool complete,
                               std::size_t& consumed) {
    std::string text;
    text.reserve(size + size / 16);
    std::size_t i = 0;
    while (i < size) {
        const auto value = static_cast<unsigned char>(data[i]);
        if (value == '\n') {
            text += "\r\n";
        } else if (value == '\0') {
            text += ' ';
        } else if (IsDBCSLeadByteEx(CP_ACP, value)) {
            if (i + 1 == size) {
                if (!complete)
                    break;
            } else if (data[i + 1] != '\n' && data[i + 1] != '\0') {
                text += data[i];
                ++i;
            }
            text += data[i];
        } else {
            text += data[i];
        }
        ++i;
    }
    consumed = i;
    return text;
}

LiveOutputBox::~LiveOutputBox() {
    if (edit_ && IsWindow(edit_))
        RemoveWindowSubclass(edit_, &LiveOutputBox::FollowEdit, kFollowEditId);
}

void LiveOutputBox::Attach(HWND edit) {
    edit_ = edit;
    SetWindowSubclass(edit_, &LiveOutputBox::FollowEdit, kFollowEditId,
                      reinterpret_cast<DWORD_PTR>(this));
}

// The view stands where the EDIT stands, with its font, and comes right after it when Tab
// walks the controls.
LRESULT CALLBACK LiveOutputBox::FollowEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR box) {
    auto* self = reinterpret_cast<LiveOutputBox*>(box);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(edit, &LiveOutputBox::FollowEdit, kFollowEditId);
    } else if (message == WM_WINDOWPOSCHANGED && self->view_) {
        const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
        self->PlaceView();
        return result;
    } else if (message == WM_SETFONT && self->view_) {
        self->view_->SetFont(reinterpret_cast<HFONT>(wParam));
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

void LiveOutputBox::PlaceView() {
    RECT rect = {};
    GetWindowRect(edit_, &rect);
    MapWindowPoints(nullptr, GetParent(edit_), reinterpret_cast<POINT*>(&rect), 2);
    SetWindowPos(view_->Handle(), edit_, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOACTIVATE);
}

std::size_t LiveOutputBox::Source::Size() const {
    return Decoded ? Decoded->Size() : Capture->Size();
}

bool LiveOutputBox::Source::NeedsView() const {
    return Size() > kLargeOutput || (Decoded && Decoded->HasStyles());
}

// The view takes the box's place and shows the output, its end when the box followed the
// output, else the line the box showed at its top.
void LiveOutputBox::ShowLarge(const Source& source, bool following) {
    if (!view_) {
        view_ = std::make_unique<BigTextView>(GetParent(edit_), GetDlgCtrlID(edit_) + 1);
        view_->SetFont(reinterpret_cast<HFONT>(SendMessageA(edit_, WM_GETFONT, 0, 0)));
        view_->SetCopyQuestion(copyQuestion_);
        view_->SetLinks(linkSource_, linkOpener_);
        PlaceView();
    }
    const auto topLine =
        static_cast<std::size_t>(SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0));
    if (source.Decoded)
        view_->SetDecoded(source.Decoded);
    else
        view_->SetCapture(source.Capture);
    view_->SetReadOnly(IsLive());
    if (following)
        view_->ShowLast();
    else if (!large_)
        view_->ShowPiece(topLine);
    if (large_)
        return;
    large_ = true;
    const bool hadFocus = GetFocus() == edit_;
    ShowWindow(view_->Handle(), SW_SHOWNA);
    ShowWindow(edit_, SW_HIDE);
    // The EDIT lets go of its text; the view holds none.
    SetWindowTextA(edit_, "");
    if (hadFocus)
        SetFocus(view_->Handle());
}

void LiveOutputBox::LeaveLarge() {
    if (!large_)
        return;
    large_ = false;
    const bool hadFocus = GetFocus() == view_->Handle();
    ShowWindow(edit_, SW_SHOWNA);
    ShowWindow(view_->Handle(), SW_HIDE);
    view_->Clear();
    if (hadFocus)
        SetFocus(edit_);
}

void LiveOutputBox::Begin(std::shared_ptr<OutputCapture> capture) {
    BeginSource(Source{std::move(capture), nullptr});
}

void LiveOutputBox::BeginDecoded(std::shared_ptr<DecodedOutput> decoded) {
    BeginSource(Source{nullptr, std::move(decoded)});
}

void LiveOutputBox::BeginSource(Source source) {
    if (!IsLive()) {
        SendMessageA(edit_, EM_SETREADONLY, TRUE, 0);
        if (view_)
            view_->SetReadOnly(true);
    }
    live_.push_back(std::move(source));
}

void LiveOutputBox::Update() {
    if (!IsLive())
        return;
    Source& current = live_.back();
    if (!current.Shown) {
        if (current.Size() == 0)
            return;
        // A box that starts showing an output follows it.
        current.Shown = true;
        if (current.NeedsView())
            ShowLarge(current, true);
        else
            ShowInEdit(current, false);
    } else if (large_) {
        view_->Grow();
    } else if (current.NeedsView()) {
        ShowLarge(current, ShowsEnd());
    } else {
        GrowInEdit(current, false);
    }
}

void LiveOutputBox::End() {
    if (!IsLive())
        return;
    const Source ended = std::move(live_.back());
    live_.pop_back();
    // The outer run's output, if any, shows again at its next update.
    if (IsLive())
        live_.back().Shown = false;
    if (ended.NeedsView()) {
        if (ended.Shown && large_)
            view_->Grow();
        else
            ShowLarge(ended, true);
    } else if (!ended.Shown || large_) {
        // Nothing shown yet: the box now holds the whole output, even an empty one.
        ShowInEdit(ended, true);
    } else {
        GrowInEdit(ended, true);
    }
    if (!IsLive()) {
        SendMessageA(edit_, EM_SETREADONLY, FALSE, 0);
        if (view_)
            view_->SetReadOnly(false);
    }
}

// The EDIT shows the output anew, from its start.
void LiveOutputBox::ShowInEdit(const Source& source, bool complete) {
    shown_ = 0;
    tailAt_ = 0;
    shownTail_.clear();
    if (source.Decoded) {
        Replace(std::string());
        SyncDecoded(*source.Decoded, complete);
    } else {
        Replace(NextPiece(*source.Capture, complete));
    }
}

void LiveOutputBox::GrowInEdit(const Source& source, bool complete) {
    if (source.Decoded)
        SyncDecoded(*source.Decoded, complete);
    else if (source.Capture->Size() > shown_ || complete)
        Append(NextPiece(*source.Capture, complete));
}

// The committed text that grew since goes after what the EDIT holds of it, and the
// unfinished line as it now stands replaces the one shown. The output's growing, as the
// find bar hears it, covers both.
void LiveOutputBox::SyncDecoded(const DecodedOutput& decoded, bool complete) {
    const std::size_t committed = decoded.CommittedSize();
    const std::string& tail = decoded.Tail();
    if (committed == shown_ && tail == shownTail_)
        return;
    std::string grown(committed - shown_, '\0');
    if (!grown.empty())
        decoded.Committed()->Read(shown_, grown.size(), grown.data());
    std::size_t consumed = 0;
    const std::string grownText = BoxTextFromCapture(grown.data(), grown.size(), true, consumed);
    const std::string tailText = BoxTextFromCapture(tail.data(), tail.size(), complete, consumed);
    KeepingView([&] {
        SendMessageA(edit_, EM_SETSEL, tailAt_, INT_MAX);
        appending_ = true;
        SendMessageA(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(grownText.c_str()));
        SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&tailAt_), 0);
        SendMessageA(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(tailText.c_str()));
        appending_ = false;
    });
    shown_ = committed;
    shownTail_ = tail;
}

// The capture's bytes after those shown, as box text.
std::string LiveOutputBox::NextPiece(const OutputCapture& capture, bool complete) {
    std::string bytes(capture.Size() - shown_, '\0');
    if (!bytes.empty())
        capture.Read(shown_, bytes.size(), bytes.data());
    std::size_t consumed = 0;
    std::string text = BoxTextFromCapture(bytes.data(), bytes.size(), complete, consumed);
    shown_ += consumed;
    return text;
}

// Lines of text that the box shows at once (at least one).
LRESULT LiveOutputBox::VisibleLines() const {
    RECT area = {};
    SendMessageA(edit_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    TEXTMETRICA metrics = {};
    HDC dc = GetDC(edit_);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(edit_, WM_GETFONT, 0, 0)));
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit_, dc);
    const LONG lineHeight = std::max<LONG>(1, metrics.tmHeight);
    return std::max<LONG>(1, (area.bottom - area.top) / lineHeight);
}

// The index of the last line that holds text: the empty line after a line break that
// ends the output is no line of output.
LRESULT LiveOutputBox::LastTextLine() const {
    const LRESULT last = SendMessageA(edit_, EM_GETLINECOUNT, 0, 0) - 1;
    const LRESULT lastStart = SendMessageA(edit_, EM_LINEINDEX, static_cast<WPARAM>(last), 0);
    if (last > 0 && SendMessageA(edit_, EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0) == 0)
        return last - 1;
    return last;
}

// Whether the box's last line of text is in view.
bool LiveOutputBox::ShowsEnd() const {
    const auto first = SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0);
    return first + VisibleLines() > LastTextLine();
}

// The last line of text at the bottom of the box, with as many lines above it as fit; the
// caret goes to the end unless `moveCaret` is false.
void LiveOutputBox::ScrollToEnd(bool moveCaret) {
    if (moveCaret)
        SendMessageA(edit_, EM_SETSEL, INT_MAX, INT_MAX);
    const LRESULT first = std::max<LRESULT>(0, LastTextLine() + 1 - VisibleLines());
    const auto nowFirst = SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageA(edit_, EM_LINESCROLL, 0, first - nowFirst);
}

// Makes `change` to the end of the EDIT's text: a box that showed its end follows it, with
// the selection kept; one scrolled up stays where it is.
template <class Change> void LiveOutputBox::KeepingView(const Change& change) {
    const bool following = ShowsEnd();
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                 reinterpret_cast<LPARAM>(&selectionEnd));
    const auto firstLine = SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageA(edit_, WM_SETREDRAW, FALSE, 0);
    change();
    if (following) {
        ScrollToEnd();
        // A selection (a match found, text being copied) stays while the box follows.
        if (selectionStart != selectionEnd) {
            SendMessageA(edit_, EM_SETSEL, selectionStart, selectionEnd);
            ScrollToEnd(false);
        }
    } else {
        // The user looks at an earlier part: it stays in view, with the selection.
        SendMessageA(edit_, EM_SETSEL, selectionStart, selectionEnd);
        const auto nowFirst = SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0);
        SendMessageA(edit_, EM_LINESCROLL, 0, firstLine - nowFirst);
    }
    SendMessageA(edit_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(edit_, nullptr, TRUE);
}

void LiveOutputBox::Append(const std::string& text) {
    if (text.empty())
        return;
    KeepingView([&] {
        // Positions past the end stand for the end, in whatever unit the control counts.
        SendMessageA(edit_, EM_SETSEL, INT_MAX, INT_MAX);
        appending_ = true;
        SendMessageA(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        appending_ = false;
    });
}

void LiveOutputBox::Replace(const std::string& text) {
    LeaveLarge();
    SetWindowTextA(edit_, text.c_str());
    // A box that starts showing an output follows it.
    ScrollToEnd();
}
