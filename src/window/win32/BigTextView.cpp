// The large-text view: its window, the pieces as they show, rows, scrolling and the index
// built while the message loop runs.
#include "BigTextView.h"
#include "WindowOwner.h"

#include "OutputCapture.h"
#include "RowScroll.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr int kMargin = 2;
constexpr UINT_PTR kIndexTimer = 1;
// How far back a cut inside a long line looks for a byte that only a whole character can
// be (below 0x40 no byte ends a double-byte character).
constexpr std::size_t kSyncLookBack = 4096;
// The scroll bar's values are ints: beyond this many pieces each step covers several.
constexpr std::size_t kMaxScrollSteps = std::size_t(1) << 30;

} // namespace

BigTextView::BigTextView(HWND parent, int id) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass = {};
    if (!GetClassInfoExA(instance, kClassName, &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &BigTextView::WindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
        windowClass.lpszClassName = kClassName;
        RegisterClassExA(&windowClass);
    }
    window_ =
        CreateWindowExA(WS_EX_CLIENTEDGE, kClassName, "",
                        WS_CHILD | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_GROUP, 0, 0, 0, 0,
                        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
    if (!window_)
        throw std::runtime_error("the output view cannot be created");
    // Rows wrap at the view's width: nothing to scroll sideways, but the bar shows, as in
    // the smaller box.
    SCROLLINFO sideways = {
        sizeof sideways, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 0, 1, 0, 0};
    SetScrollInfo(window_, SB_HORZ, &sideways, TRUE);
    SyncScrollBar();
}

BigTextView::~BigTextView() {
    DropStyledFonts();
    if (window_) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

BigTextView* BigTextView::Of(HWND window) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, kClassName) != 0)
        return nullptr;
    return reinterpret_cast<BigTextView*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK BigTextView::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    BigTextView* owner = WindowOwner(window, message, lParam, &BigTextView::window_);
    return owner ? owner->HandleMessage(message, wParam, lParam)
                 : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT BigTextView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window_, &paint);
        RECT area = {};
        GetClientRect(window_, &area);
        Paint(dc, area);
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: {
        // Drawn into another's device context (PrintWindow, a picture of the view).
        RECT area = {};
        GetClientRect(window_, &area);
        Paint(reinterpret_cast<HDC>(wParam), area);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        // A view that showed the end goes on showing it, filled from the bottom.
        if (follow_)
            ScrollToLast();
        else
            SyncScrollBar();
        Repaint();
        return 0;
    case WM_VSCROLL:
        OnScroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        UINT lines = 3;
        SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        ScrollRows(-steps * static_cast<int>(std::min<UINT>(lines, 100)));
        return 0;
    }
    case WM_TIMER:
        if (wParam == kIndexTimer)
            IndexSlice();
        return 0;
    case WM_SETFOCUS:
        focused_ = true;
        CreateCaret(window_, nullptr, 1, widths_.LineHeight());
        UpdateCaret();
        Repaint();
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        DestroyCaret();
        Repaint();
        return 0;
    case WM_GETDLGCODE: {
        // Every key but Tab, which moves on to the next control.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (wParam == VK_TAB || (key && key->message == WM_KEYDOWN && key->wParam == VK_TAB))
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    case WM_CONTEXTMENU:
        // The window's menu for the box: the editing commands and the save.
        return SendMessageA(GetAncestor(window_, GA_ROOT), WM_CONTEXTMENU, wParam, lParam);
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && LinkCursor())
            return TRUE;
        break;
    case WM_KEYUP:
        if (wParam == VK_CONTROL && UnderMouse())
            SetCursor(LoadCursorA(nullptr, IDC_IBEAM));
        break;
    case WM_KEYDOWN:
        if (wParam == VK_CONTROL) {
            LinkCursor();
            return 0;
        }
        pendingRange_.reset(); // the user moves on from here
        if (OnKey(wParam))
            return 0;
        break;
    case WM_CHAR:
        OnChar(static_cast<unsigned char>(wParam));
        return 0;
    case WM_IME_CHAR: {
        // A double-byte character comes with its lead byte in the high byte.
        std::string bytes;
        if (wParam > 0xFF)
            bytes += static_cast<char>((wParam >> 8) & 0xFF);
        bytes += static_cast<char>(wParam & 0xFF);
        Type(bytes);
        return 0;
    }
    case WM_LBUTTONDOWN:
        pendingRange_.reset();
        // Ctrl+click on a link opens it instead of placing the cursor.
        if ((wParam & MK_CONTROL) && OpenLinkAtPoint(POINT{static_cast<short>(LOWORD(lParam)),
                                                           static_cast<short>(HIWORD(lParam))}))
            return 0;
        [[fallthrough]];
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        OnMouse(message,
                POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))},
                wParam);
        return 0;
    case WM_CAPTURECHANGED:
        selecting_ = false;
        return 0;
    case WM_SETFONT:
        SetFont(reinterpret_cast<HFONT>(wParam));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

void BigTextView::SetCapture(std::shared_ptr<OutputCapture> capture) {
    text_.SetCapture(std::move(capture));
    ShowFromStart();
}

void BigTextView::SetDecoded(std::shared_ptr<DecodedOutput> decoded) {
    text_.SetDecoded(std::move(decoded));
    ShowFromStart();
}

void BigTextView::SetBytes(std::string bytes) {
    text_.SetBytes(std::move(bytes));
    ShowFromStart();
}

void BigTextView::ShowFromStart() {
    linkLines_.clear();
    // The first screens show at once; the rest is indexed while the loop runs.
    text_.IndexOn(kSliceBytes);
    top_ = Piece{};
    topRow_ = 0;
    lift_ = 0;
    follow_ = false;
    anchor_ = cursor_ = 0;
    pendingLead_ = -1;
    pendingRange_.reset();
    StartIndexing();
    SyncScrollBar();
    Repaint();
    NotifyChange();
}

void BigTextView::Grow() {
    if (!text_.Grow())
        return;
    // A replaced last line may be shorter: nothing may point past the text, and a top
    // piece within the replaced bytes becomes the first piece that changed.
    const std::size_t changed = text_.GrewFrom();
    anchor_ = std::min(anchor_, text_.Size());
    cursor_ = std::min(cursor_, text_.Size());
    if (top_.Start >= changed) {
        top_ = text_.PieceAt(changed);
        topRow_ = 0;
        lift_ = 0;
    }
    // What arrived shows at once as far as a slice goes; the rest while the loop runs.
    text_.IndexOn(kSliceBytes);
    StartIndexing();
    if (follow_)
        ScrollToLast();
    else
        SyncScrollBar();
    Repaint();
}

void BigTextView::Clear() {
    SetCapture(nullptr);
}

void BigTextView::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    UpdateCaret();
    Repaint();
}

void BigTextView::SetFont(HFONT font) {
    DropStyledFonts();
    font_ = font;
    widths_.SetFont(font);
    if (focused_) {
        DestroyCaret();
        CreateCaret(window_, nullptr, 1, widths_.LineHeight());
    }
    if (follow_)
        ScrollToLast();
    Repaint();
}

void BigTextView::StartIndexing() {
    if (!text_.Complete() && !indexing_) {
        indexing_ = SetTimer(window_, kIndexTimer, USER_TIMER_MINIMUM, nullptr) != 0;
    }
}

// A few milliseconds' indexing; what it found shows on the scroll bar (and at the end of
// a view that follows it).
void BigTextView::IndexSlice() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(8);
    while (!text_.Complete() && std::chrono::steady_clock::now() < until)
        text_.IndexOn(kSliceBytes / 8);
    if (text_.Complete()) {
        KillTimer(window_, kIndexTimer);
        indexing_ = false;
    }
    if (follow_ && text_.Capture())
        ScrollToLast();
    else
        SyncScrollBar();
    SelectPendingRange();
    Repaint();
}

// The parent hears of a new or edited text (not of growth) as from an EDIT: EN_CHANGE.
void BigTextView::NotifyChange() {
    if (HWND parent = GetParent(window_))
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_), EN_CHANGE),
                     reinterpret_cast<LPARAM>(window_));
}

void BigTextView::Repaint() {
    InvalidateRect(window_, nullptr, FALSE);
    UpdateCaret();
}

// 1 when the byte at `start` (inside a long line) is the second byte of a double-byte
// character that begins just before it, else 0.
std::size_t BigTextView::CutShift(std::size_t start) const {
    if (start == 0 || start >= text_.Size() || text_.StartsLine(start))
        return 0;
    const std::size_t from = start - std::min(start, kSyncLookBack);
    const std::string_view bytes(text_.Fetch(from, start + 1), start + 1 - from);
    std::size_t at = 0;
    for (std::size_t i = bytes.size() - 1; i > 0; --i) {
        if (static_cast<unsigned char>(bytes[i - 1]) < 0x40) {
            at = i;
            break;
        }
    }
    const std::size_t end = start - from;
    while (at < end)
        at += CharLength(bytes.substr(at));
    return at - end;
}

BigTextView::Shown BigTextView::Show(const Piece& piece) {
    Shown shown;
    shown.At = piece;
    shown.From = piece.Start + CutShift(piece.Start);
    std::size_t end = text_.PieceEnd(piece.Start);
    shown.Breaks = text_.EndsLine(piece.Start);
    if (shown.Breaks)
        --end;
    else
        end += CutShift(end);
    end = std::max(end, shown.From);
    shown.Bytes.assign(text_.Fetch(shown.From, end), end - shown.From);
    shown.Rows = RowStarts(shown.Bytes, TextWidth(), widths_);
    return shown;
}

// The piece that shows `place` (a character boundary).
BigTextView::Shown BigTextView::ShowAt(std::size_t place) {
    place = std::min(place, text_.Size());
    text_.IndexTo(place);
    Piece piece = text_.PieceAt(place);
    Shown shown = Show(piece);
    if (place < shown.From && piece.Number > 0)
        shown = Show(text_.Previous(piece));
    return shown;
}

// Whether `piece` is the last one, once the index has looked beyond it.
bool BigTextView::LastPiece(const Piece& piece) {
    if (text_.IsLast(piece) && !text_.Complete())
        text_.IndexOn(kSliceBytes);
    return text_.IsLast(piece);
}

// Whether `place` shows in this piece: the end of a piece cut from a long line shows as the
// start of the next one.
bool BigTextView::Holds(const Shown& shown, std::size_t place) const {
    const std::size_t end = shown.From + shown.Bytes.size();
    return place >= shown.From &&
           (place < end || (place == end && (shown.Breaks || text_.IsLast(shown.At))));
}

int BigTextView::RowOf(const Shown& shown, std::size_t place) const {
    const std::size_t offset = place - std::min(place, shown.From);
    const auto after = std::upper_bound(shown.Rows.begin(), shown.Rows.end(), offset);
    return static_cast<int>(std::max<std::ptrdiff_t>(1, after - shown.Rows.begin()) - 1);
}

int BigTextView::TextWidth() const {
    RECT area = {};
    GetClientRect(window_, &area);
    return std::max(1, static_cast<int>(area.right) - 2 * kMargin);
}

int BigTextView::VisibleRows() {
    RECT area = {};
    GetClientRect(window_, &area);
    return std::max(1, (static_cast<int>(area.bottom) - kMargin) / widths_.LineHeight());
}

int BigTextView::RowsToFill() {
    RECT area = {};
    GetClientRect(window_, &area);
    const int height = widths_.LineHeight();
    return std::max(1, (static_cast<int>(area.bottom) - kMargin + height - 1) / height);
}

// How far the rows from the top row on must be lifted for the last one to end at the
// bottom of the view: none when they fit.
int BigTextView::LiftForLast() {
    RECT area = {};
    GetClientRect(window_, &area);
    int rows = -topRow_;
    for (Piece piece = top_;; piece = text_.Next(piece)) {
        rows += static_cast<int>(Show(piece).Rows.size());
        if (text_.IsLast(piece) || rows * widths_.LineHeight() > area.bottom)
            break;
    }
    const int lift = kMargin + rows * widths_.LineHeight() - static_cast<int>(area.bottom);
    return std::clamp(lift, 0, kMargin + widths_.LineHeight() - 1);
}

bool BigTextView::ShowsEnd() {
    int room = (lift_ > 0 ? RowsToFill() : VisibleRows()) + topRow_;
    for (Piece piece = top_;; piece = text_.Next(piece)) {
        room -= static_cast<int>(Show(piece).Rows.size());
        if (room < 0)
            return false;
        if (text_.IsLast(piece))
            return true;
    }
}

void BigTextView::ScrollRows(int rows) {
    lift_ = 0;
    TopRow top{top_, topRow_};
    ScrollByRows(text_, top, rows, kSliceBytes,
                 [this](const Piece& piece) { return static_cast<int>(Show(piece).Rows.size()); });
    top_ = top.Piece;
    topRow_ = top.Row;
    follow_ = ShowsEnd();
    SyncScrollBar();
    Repaint();
}

void BigTextView::ShowLast() {
    ScrollToLast();
}

// The last row indexed at the bottom of the view, as many rows above it as there is room
// for; where the room is not a whole number of rows, the top row shows in part.
void BigTextView::ScrollToLast() {
    top_ = text_.Last();
    topRow_ = static_cast<int>(Show(top_).Rows.size()) - 1;
    ScrollRows(1 - RowsToFill());
    lift_ = LiftForLast();
    follow_ = true;
    SyncScrollBar();
    Repaint();
}

void BigTextView::ShowPiece(std::size_t number) {
    while (!text_.Complete() && text_.Last().Number < number)
        text_.IndexOn(kSliceBytes);
    ScrollTo(text_.Numbered(number));
}

void BigTextView::ScrollToTop() {
    ScrollTo(Piece{});
}

void BigTextView::ScrollTo(const Piece& piece) {
    top_ = piece;
    topRow_ = 0;
    lift_ = 0;
    follow_ = ShowsEnd();
    SyncScrollBar();
    Repaint();
}

std::size_t BigTextView::ScrollScale() const {
    return text_.PieceCount() / kMaxScrollSteps + 1;
}

void BigTextView::SyncScrollBar() {
    const std::size_t scale = ScrollScale();
    const int page = VisibleRows();
    SCROLLINFO bar = {sizeof bar, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 0, 0, 0,
                      0};
    bar.nMax = static_cast<int>((text_.PieceCount() - 1) / scale) + page - 1;
    bar.nPage = static_cast<UINT>(page);
    bar.nPos = static_cast<int>(top_.Number / scale);
    SetScrollInfo(window_, SB_VERT, &bar, TRUE);
}

void BigTextView::OnScroll(int request) {
    const int page = std::max(1, VisibleRows() - 1);
    switch (request) {
    case SB_LINEUP:
        ScrollRows(-1);
        break;
    case SB_LINEDOWN:
        ScrollRows(1);
        break;
    case SB_PAGEUP:
        ScrollRows(-page);
        break;
    case SB_PAGEDOWN:
        ScrollRows(page);
        break;
    case SB_TOP:
        ScrollToTop();
        break;
    case SB_BOTTOM:
        text_.IndexAll();
        ScrollToLast();
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO bar = {sizeof bar, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(window_, SB_VERT, &bar);
        ScrollTo(
            text_.Numbered(static_cast<std::size_t>(std::max(0, bar.nTrackPos)) * ScrollScale()));
        break;
    }
    default:
        break;
    }
}
