// A find in an EDIT control: byte places, selecting, and the matches in view tinted.
#include "EditMatches.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr UINT_PTR kSubclassId = 22;
// Destination AND pattern: a tint that keeps dark text dark.
constexpr DWORD kTint = 0x00A000C9;

HBRUSH MatchBrush() {
    static const HBRUSH brush = CreateSolidBrush(RGB(0xFF, 0xE8, 0x6E));
    return brush;
}

HBRUSH CurrentBrush() {
    static const HBRUSH brush = CreateSolidBrush(RGB(0xFF, 0x96, 0x32));
    return brush;
}

POINT PointOf(HWND edit, LPARAM place) {
    const LRESULT point = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(place), 0);
    return {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
}

LPARAM LineStart(HWND edit, LPARAM line) {
    return SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
}

} // namespace

EditMatches::~EditMatches() {
    if (edit_ && IsWindow(edit_))
        RemoveWindowSubclass(edit_, &EditMatches::Subclass, kSubclassId);
}

void EditMatches::Attach(HWND edit) {
    edit_ = edit;
    SetWindowSubclass(edit_, &EditMatches::Subclass, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK EditMatches::Subclass(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self) {
    auto* matches = reinterpret_cast<EditMatches*>(self);
    switch (message) {
    case WM_NCDESTROY:
        RemoveWindowSubclass(edit, &EditMatches::Subclass, kSubclassId);
        matches->edit_ = nullptr;
        break;
    case WM_SETTEXT: {
        // A multi-line EDIT says nothing of a text set whole: its parent hears of it as of
        // typing, so that a find over the box knows its text is another.
        const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
        matches->TextChanged();
        if (HWND parent = GetParent(edit))
            SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edit), EN_CHANGE),
                         reinterpret_cast<LPARAM>(edit));
        return result;
    }
    case WM_PAINT: {
        const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
        if (matches->source_)
            matches->PaintMatches();
        return result;
    }
    // The control draws some changes at once, without WM_PAINT (typing, selecting,
    // scrolling by a line): the tint is put back by drawing it all again.
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
        if (matches->source_ && (message != WM_MOUSEMOVE || (wParam & MK_LBUTTON)))
            InvalidateRect(edit, nullptr, FALSE);
        return result;
    }
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

std::string EditMatches::Text() {
    Cache();
    return bytes_;
}

// The texts in both forms, and the unit the control counts in: its text's end in its own
// positions is the byte count when it counts bytes.
void EditMatches::Cache() {
    if (cached_)
        return;
    bytes_.assign(static_cast<std::size_t>(GetWindowTextLengthA(edit_)) + 1, '\0');
    bytes_.resize(static_cast<std::size_t>(
        std::max(0, GetWindowTextA(edit_, bytes_.data(), static_cast<int>(bytes_.size())))));
    wide_.assign(static_cast<std::size_t>(GetWindowTextLengthW(edit_)) + 1, L'\0');
    wide_.resize(static_cast<std::size_t>(
        std::max(0, GetWindowTextW(edit_, wide_.data(), static_cast<int>(wide_.size())))));
    const LRESULT last = SendMessageA(edit_, EM_GETLINECOUNT, 0, 0) - 1;
    const LPARAM lastStart = LineStart(edit_, last);
    const LRESULT end =
        lastStart + SendMessageA(edit_, EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0);
    countsBytes_ = static_cast<std::size_t>(end) == bytes_.size();
    cached_ = true;
}

LPARAM EditMatches::PlaceOf(std::size_t at) {
    Cache();
    at = std::min(at, bytes_.size());
    if (countsBytes_ || at == 0)
        return static_cast<LPARAM>(at);
    return MultiByteToWideChar(CP_ACP, 0, bytes_.data(), static_cast<int>(at), nullptr, 0);
}

// EM_CHARFROMPOS answers in two 16-bit halves: the line is read as the one nearest to the
// first line in view and the character as the one nearest to that line's start, so that
// texts beyond 65,535 characters or lines are placed right.
std::size_t EditMatches::ByteAtPoint(POINT point) {
    const auto found = static_cast<DWORD>(
        SendMessageA(edit_, EM_CHARFROMPOS, 0,
                     MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y))));
    const LRESULT first = SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0);
    const LRESULT line = first + static_cast<WORD>(HIWORD(found) - static_cast<WORD>(first));
    const LPARAM lineStart = LineStart(edit_, line);
    return ByteOf(lineStart + static_cast<WORD>(LOWORD(found) - static_cast<WORD>(lineStart)));
}

std::size_t EditMatches::ByteOf(LPARAM place) {
    Cache();
    if (countsBytes_)
        return std::min(static_cast<std::size_t>(std::max<LPARAM>(0, place)), bytes_.size());
    const auto units =
        static_cast<int>(std::clamp<LPARAM>(place, 0, static_cast<LPARAM>(wide_.size())));
    if (units == 0)
        return 0;
    return static_cast<std::size_t>(
        WideCharToMultiByte(CP_ACP, 0, wide_.data(), units, nullptr, 0, nullptr, nullptr));
}

std::size_t EditMatches::SelectionStart() {
    DWORD start = 0;
    SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return ByteOf(static_cast<LPARAM>(start));
}

void EditMatches::Select(std::size_t start, std::size_t length) {
    currentStart_ = start;
    currentLength_ = length;
    SendMessageA(edit_, EM_SETSEL, static_cast<WPARAM>(PlaceOf(start)), PlaceOf(start + length));
    SendMessageA(edit_, EM_SCROLLCARET, 0, 0);
    Repaint();
}

void EditMatches::SetMatchSource(MatchSource source) {
    source_ = std::move(source);
    Repaint();
}

void EditMatches::Repaint() {
    if (edit_)
        InvalidateRect(edit_, nullptr, FALSE);
}

void EditMatches::PaintMatches() {
    Cache();
    RECT area = {};
    SendMessageA(edit_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    HDC dc = GetDC(edit_);
    HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(edit_, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    const int lineHeight = std::max<int>(1, metrics.tmHeight);
    const LRESULT first = SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0);
    const LRESULT after = first + (area.bottom - area.top) / lineHeight + 1;
    const LPARAM fromPlace = LineStart(edit_, first);
    LPARAM toPlace =
        after < SendMessageA(edit_, EM_GETLINECOUNT, 0, 0) ? LineStart(edit_, after) : -1;
    const std::size_t fromByte = ByteOf(fromPlace);
    const std::size_t toByte = toPlace < 0 ? bytes_.size() : ByteOf(toPlace);
    // Places of bytes in view, counted from the first one in view.
    const auto placeOf = [&](std::size_t at) -> LPARAM {
        at = std::clamp(at, fromByte, toByte);
        if (countsBytes_)
            return static_cast<LPARAM>(at);
        return fromPlace + MultiByteToWideChar(CP_ACP, 0, bytes_.data() + fromByte,
                                               static_cast<int>(at - fromByte), nullptr, 0);
    };
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                 reinterpret_cast<LPARAM>(&selectionEnd));
    const bool focused = GetFocus() == edit_;
    HideCaret(edit_);
    for (const TextMatch& match : source_(fromByte, toByte)) {
        const LPARAM start = placeOf(match.Start);
        const LPARAM end = placeOf(match.Start + match.Length);
        const bool current = match.Start == currentStart_ && match.Length == currentLength_ &&
                             static_cast<LPARAM>(selectionStart) == start &&
                             static_cast<LPARAM>(selectionEnd) == end;
        // With the focus, the control's selection shows the current match.
        if (current && focused)
            continue;
        Tint(dc, start, end, current ? CurrentBrush() : MatchBrush(), lineHeight, area);
    }
    ShowCaret(edit_);
    SelectObject(dc, oldFont);
    ReleaseDC(edit_, dc);
}

// The places [from, to) row by row; the line breaks between rows are not tinted.
void EditMatches::Tint(HDC dc, LPARAM from, LPARAM to, HBRUSH brush, int lineHeight,
                       const RECT& area) {
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    SelectObject(dc, brush);
    LRESULT line = SendMessageA(edit_, EM_LINEFROMCHAR, static_cast<WPARAM>(from), 0);
    while (from < to) {
        const LPARAM rowStart = LineStart(edit_, line);
        if (rowStart < 0)
            break;
        const LPARAM rowEnd =
            rowStart + SendMessageA(edit_, EM_LINELENGTH, static_cast<WPARAM>(rowStart), 0);
        const LPARAM end = std::min(to, rowEnd);
        if (end > from) {
            const POINT left = PointOf(edit_, from);
            int right = 0;
            if (end < rowEnd) {
                right = PointOf(edit_, end).x;
            } else {
                // The row's last character: where it starts and how wide it is.
                const LPARAM lastPlace = end - 1;
                SIZE size = {};
                if (countsBytes_) {
                    const char* rowBytes = bytes_.data() + rowStart;
                    const char* lastByte = CharPrevExA(CP_ACP, rowBytes, bytes_.data() + end, 0);
                    GetTextExtentPoint32A(dc, lastByte,
                                          static_cast<int>(bytes_.data() + end - lastByte), &size);
                    right = PointOf(edit_, lastByte - bytes_.data()).x + size.cx;
                } else {
                    GetTextExtentPoint32W(dc, wide_.data() + lastPlace, 1, &size);
                    right = PointOf(edit_, lastPlace).x + size.cx;
                }
            }
            if (right > left.x)
                PatBlt(dc, left.x, left.y, right - left.x, lineHeight, kTint);
        }
        const LPARAM next = LineStart(edit_, line + 1);
        if (next <= rowStart)
            break;
        from = std::max(from, next);
        ++line;
    }
    RestoreDC(dc, saved);
}
