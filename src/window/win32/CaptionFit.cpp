/*
 * Measures how wide a check box, button, group box or radio group must be for its whole caption to
 * show, using the control's own font plus system edge and check-mark sizes for the parts drawn
 * beside it; other kinds get 0.
 */
#include "CaptionFit.h"

#include <cstring>

namespace {

// Selects the control's font into its device context to measure, then restores the old font before
// releasing.
int TextWidth(HWND control, const char* text) {
    SIZE size = {};
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size.cx;
}

} // namespace

int CaptionWidth(HWND control, const ControlDescription& description) {
    // A null or empty caption needs no width.
    if (!description.Text || !*description.Text)
        return 0;
    const int edge = GetSystemMetrics(SM_CXEDGE);
    switch (description.Kind) {
    case ControlKind::CheckBox:
        // The box, the gap after it and the focus rectangle around the caption.
        return GetSystemMetrics(SM_CXMENUCHECK) + 3 * edge + TextWidth(control, description.Text);
    case ControlKind::Button:
        return 2 * edge + TextWidth(control, description.Text);
    case ControlKind::GroupBox:
    case ControlKind::RadioGroup:
        return 8 * edge + TextWidth(control, description.Text);
    default:
        return 0;
    }
}
