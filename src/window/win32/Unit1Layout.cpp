// Placing the main window's controls: the described layout at 96 dpi scaled to the
// window's DPI, grown with the window by the shared growth rule, scrolled when the window
// is smaller than its content; the status bar's panels; centring on the screen.
#include "Unit1.h"

#include "CaptionFit.h"
#include "ContentGrowth.h"
#include "Translate.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);

// GetDpiForWindow where the system has it (Windows 10 1607 and later).
DpiForWindow LoadDpiForWindow() {
    const FARPROC function = GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow");
    return reinterpret_cast<DpiForWindow>(reinterpret_cast<void (*)()>(function));
}

const GrowthAnchor* AnchorOf(const char* name) {
    for (const GrowthAnchor& anchor : MainWindowAnchors()) {
        if (std::strcmp(anchor.Name, name) == 0)
            return &anchor;
    }
    return nullptr;
}

SIZE TextSize(HWND control, const std::string& text) {
    SIZE size = {};
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size;
}

int ScrollPosition(HWND window, int bar) {
    SCROLLINFO info = {sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(window, bar, &info);
    return info.nPos;
}

} // namespace

int TForm1::Scale(int pixels) const {
    return MulDiv(pixels, dpi_, 96);
}

void TForm1::UpdateDpi() {
    static const DpiForWindow dpiForWindow = LoadDpiForWindow();
    int dpi = dpiForWindow ? static_cast<int>(dpiForWindow(window_)) : 0;
    if (dpi <= 0) {
        HDC dc = GetDC(window_);
        dpi = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(window_, dc);
    }
    dpi_ = dpi > 0 ? dpi : 96;
}

// The client area below the menu bar gets its described size at the window's DPI.
void TForm1::FitClientArea() {
    for (int round = 0; round < 2; ++round) {
        RECT outer = {};
        RECT client = {};
        GetWindowRect(window_, &outer);
        GetClientRect(window_, &client);
        const int frameWidth = (outer.right - outer.left) - client.right;
        const int frameHeight = (outer.bottom - outer.top) - client.bottom;
        SetWindowPos(window_, nullptr, 0, 0, Scale(kDesignClientWidth) + frameWidth,
                     Scale(kDesignClientHeight) + frameHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TForm1::CentreOnScreen() {
    RECT outer = {};
    GetWindowRect(window_, &outer);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const int left = std::max(area.left, area.left + (area.right - area.left - width) / 2);
    const int top = std::max(area.top, area.top + (area.bottom - area.top - height) / 2);
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::LayOut() {
    if (!statusBar_ || controls_.empty())
        return;
    // Showing or hiding a scroll bar resizes the client area and comes back here.
    if (layingOut_)
        return;
    layingOut_ = true;
    constexpr int kRounds = 4;
    for (int round = 1; round <= kRounds; ++round) {
        SendMessageA(statusBar_, WM_SIZE, 0, 0);
        RECT status = {};
        GetWindowRect(statusBar_, &status);
        RECT client = {};
        GetClientRect(window_, &client);
        const int statusHeight = status.bottom - status.top;
        const int viewWidth = client.right;
        const int viewHeight = std::max(0, static_cast<int>(client.bottom) - statusHeight);
        // The content fills the described client area above the status bar, whatever
        // height the system gives the bar, so at that size nothing grows or scrolls.
        const int contentWidth = Scale(kDesignContentWidth);
        const int contentHeight =
            std::max(Scale(kDesignContentHeight), Scale(kDesignClientHeight) - statusHeight);

        SCROLLINFO bar = {
            sizeof bar, SIF_RANGE | SIF_PAGE, 0, contentWidth - 1, static_cast<UINT>(viewWidth), 0,
            0};
        SetScrollInfo(window_, SB_HORZ, &bar, TRUE);
        bar.nMax = contentHeight - 1;
        bar.nPage = static_cast<UINT>(viewHeight);
        SetScrollInfo(window_, SB_VERT, &bar, TRUE);

        RECT after = {};
        GetClientRect(window_, &after);
        if ((after.right != client.right || after.bottom != client.bottom) && round < kRounds)
            continue;
        PlaceControls(std::max(0, viewWidth - contentWidth),
                      std::max(0, viewHeight - contentHeight), ScrollPosition(window_, SB_HORZ),
                      ScrollPosition(window_, SB_VERT));
        break;
    }
    PlaceFindBar();
    SetStatusParts();
    layingOut_ = false;
    // Controls moved in one deferred pass are not all repainted by every system (under
    // Wine buttons, labels and the status bar stay blank until something covers them):
    // the whole client area is drawn again, the controls with it.
    RedrawWindow(window_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TForm1::PlaceControls(int extraWidth, int extraHeight, int scrollX, int scrollY) {
    std::map<std::string, ControlRect> groups; // where each group box stands, unscrolled
    HDWP moves = BeginDeferWindowPos(static_cast<int>(controls_.size()) + 4);
    const auto move = [&](HWND control, const ControlRect& rect) {
        if (moves)
            moves = DeferWindowPos(moves, control, nullptr, rect.Left - scrollX, rect.Top - scrollY,
                                   rect.Width, rect.Height, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (const ControlEntry& control : controls_) {
        const ControlDescription& description = *control.Description;
        ControlRect rect = {Scale(description.Left), Scale(description.Top),
                            Scale(description.Left + description.Width) - Scale(description.Left),
                            Scale(description.Top + description.Height) - Scale(description.Top)};
        if (description.Kind == ControlKind::Label) {
            // Labels size themselves to their text.
            const SIZE text = TextSize(control.Handle, description.Text);
            rect.Width = text.cx;
            rect.Height = text.cy;
        } else if (CurrentLanguage() != UiLanguage::Japanese) {
            // The described places are made for the Japanese captions.
            rect.Width = std::max(rect.Width, CaptionWidth(control.Handle, description));
        }
        if (const GrowthAnchor* anchor = AnchorOf(description.Name))
            rect = GrownRect(rect, *anchor, extraWidth, extraHeight);
        if (description.Group) {
            const ControlRect& group = groups[description.Group];
            rect.Left += group.Left;
            rect.Top += group.Top;
        }
        groups[description.Name] = rect;
        move(control.Handle, rect);

        if (description.Kind == ControlKind::RadioGroup) {
            // The items share the band below the title, one row each.
            const int top = rect.Top + Scale(-description.Font.Height) + Scale(1);
            const int height = rect.Top + rect.Height - Scale(3) - top;
            for (int item = 0; item < 2; ++item) {
                const int itemTop = top + height * item / 2;
                const int itemBottom = top + height * (item + 1) / 2;
                move(control.Items[item],
                     {rect.Left + Scale(8), itemTop, rect.Width - Scale(10), itemBottom - itemTop});
            }
        }
        if (std::strcmp(description.Name, "Button11") == 0 && tooltip_) {
            TOOLINFOA tool = {};
            tool.cbSize = sizeof tool;
            tool.hwnd = window_;
            tool.uId = kStopTipAreaId;
            tool.rect = {rect.Left - scrollX, rect.Top - scrollY, rect.Left - scrollX + rect.Width,
                         rect.Top - scrollY + rect.Height};
            SendMessageA(tooltip_, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    if (moves)
        EndDeferWindowPos(moves);
}

void TForm1::Scroll(int bar, int request) {
    SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(window_, bar, &info);
    int position = info.nPos;
    const int page = static_cast<int>(info.nPage);
    switch (request) {
    case SB_LINEUP:
        position -= Scale(16);
        break;
    case SB_LINEDOWN:
        position += Scale(16);
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(window_, bar, &info, TRUE);
    LayOut();
}

// Panel 0 takes the width that the run panel at the right leaves; the run panel is as wide
// as its text needs, and absent before the first run.
void TForm1::SetStatusParts() {
    RECT bar = {};
    GetClientRect(statusBar_, &bar);
    int parts[2] = {-1, -1};
    int count = 1;
    if (!runPanelText_.empty()) {
        const int needed = TextSize(statusBar_, runPanelText_).cx + Scale(24);
        const int runWidth = std::max(Scale(150), needed) + GetSystemMetrics(SM_CXVSCROLL);
        parts[0] = std::max(0, static_cast<int>(bar.right) - runWidth);
        count = 2;
    }
    SendMessageA(statusBar_, SB_SETPARTS, static_cast<WPARAM>(count),
                 reinterpret_cast<LPARAM>(parts));
    SendMessageA(statusBar_, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(statusText_.c_str()));
    if (count == 2) {
        if (runPanelFailure_)
            SendMessageA(statusBar_, SB_SETTEXTA, 1 | SBT_OWNERDRAW, 0);
        else
            SendMessageA(statusBar_, SB_SETTEXTA, 1,
                         reinterpret_cast<LPARAM>(runPanelText_.c_str()));
    }
}
