// Live output in an EDIT control.
#include "OutputBox.h"

#include "OutputCapture.h"

#include <algorithm>
#include <climits>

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

std::string OutputCutNotice() {
    return "\r\n［出力が大きすぎるため、表示は先頭の " +
           std::to_string(LiveOutputBox::kShownLimit) + " バイトまでです］";
}

void LiveOutputBox::Begin(std::shared_ptr<OutputCapture> capture) {
    if (!live_.IsLive())
        SendMessageA(edit_, EM_SETREADONLY, TRUE, 0);
    live_.Begin(std::move(capture));
}

void LiveOutputBox::Update() {
    switch (live_.Update()) {
    case LiveOutputs::Step::None:
        break;
    case LiveOutputs::Step::Show:
        shown_ = 0;
        cut_ = false;
        Replace(NextPiece(*live_.Current(), false));
        break;
    case LiveOutputs::Step::Grow:
        if (!cut_ && live_.Current()->Size() > shown_)
            Append(NextPiece(*live_.Current(), false));
        break;
    }
}

void LiveOutputBox::End() {
    if (!live_.IsLive())
        return;
    const LiveOutputs::Ended ended = live_.End();
    if (!ended.Shown) {
        // Nothing shown yet: the box now holds the whole output, even an empty one.
        shown_ = 0;
        cut_ = false;
        Replace(NextPiece(*ended.Capture, true));
    } else if (!cut_) {
        Append(NextPiece(*ended.Capture, true));
    }
    // The outer run's output, if any, shows again at its next update.
    if (!live_.IsLive())
        SendMessageA(edit_, EM_SETREADONLY, FALSE, 0);
}

// The capture's bytes after those shown, as box text, up to the limit; at the limit the
// notice that says so.
std::string LiveOutputBox::NextPiece(const OutputCapture& capture, bool complete) {
    const std::size_t size = capture.Size();
    const std::size_t end = std::min(size, kShownLimit);
    std::string bytes(end - shown_, '\0');
    if (!bytes.empty())
        capture.Read(shown_, bytes.size(), bytes.data());
    std::size_t consumed = 0;
    std::string text =
        BoxTextFromCapture(bytes.data(), bytes.size(), complete && end == size, consumed);
    shown_ += consumed;
    if (size > kShownLimit) {
        cut_ = true;
        text += OutputCutNotice();
    }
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

// The last line of text at the bottom of the box, with as many lines above it as fit.
void LiveOutputBox::ScrollToEnd() {
    SendMessageA(edit_, EM_SETSEL, INT_MAX, INT_MAX);
    const LRESULT first = std::max<LRESULT>(0, LastTextLine() + 1 - VisibleLines());
    const auto nowFirst = SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageA(edit_, EM_LINESCROLL, 0, first - nowFirst);
}

void LiveOutputBox::Append(const std::string& text) {
    if (text.empty())
        return;
    const bool following = ShowsEnd();
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                 reinterpret_cast<LPARAM>(&selectionEnd));
    const auto firstLine = SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageA(edit_, WM_SETREDRAW, FALSE, 0);
    // Positions past the end stand for the end, in whatever unit the control counts.
    SendMessageA(edit_, EM_SETSEL, INT_MAX, INT_MAX);
    SendMessageA(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    if (following) {
        ScrollToEnd();
    } else {
        // The user looks at an earlier part: it stays in view, with the selection.
        SendMessageA(edit_, EM_SETSEL, selectionStart, selectionEnd);
        const auto nowFirst = SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0);
        SendMessageA(edit_, EM_LINESCROLL, 0, firstLine - nowFirst);
    }
    SendMessageA(edit_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(edit_, nullptr, TRUE);
}

void LiveOutputBox::Replace(const std::string& text) {
    SetWindowTextA(edit_, text.c_str());
    // A box that starts showing an output follows it.
    ScrollToEnd();
}
