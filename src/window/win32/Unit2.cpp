#include "Unit2.h"

#include "CentredMessageBox.h"
#include "Translate.h"
#include "Win32Resources.h"

const char* const TAboutBox::Caption = "バージョン情報";
const char* const TAboutBox::ProductText = "プロダクト名        Velbrask";
const char* const TAboutBox::VersionText = "バージョン番号    1.2";
const char* const TAboutBox::CopyrightText = "Copyright (C) 2026 Velbrask";

namespace {

constexpr int kIconId = 100;
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The box's template: no controls (they are made in pixels once the box knows its
// screen's DPI), no menu, the standard class, no title (set as ANSI text later).
struct alignas(4) EmptyDialogTemplate {
    DLGTEMPLATE header;
    WORD menu;
    WORD windowClass;
    WORD title;
};

// What one shown box holds until it is closed.
struct AboutBoxState {
    HFONT font = nullptr;
    HICON icon = nullptr;
    bool ownsIcon = false;
};

UINT DpiOf(HWND window) {
    // Per monitor where the system tells it; the system's DPI otherwise.
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi != 0)
            return dpi;
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// The program's 32 × 32 icon from its resources, or the system's application icon when
// the program carries none.
void LoadProgramIcon(AboutBoxState& state) {
    state.icon =
        static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_VELBRASK),
                                      IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    state.ownsIcon = state.icon != nullptr;
    if (state.icon == nullptr)
        state.icon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512)); // IDI_APPLICATION
}

HWND MakeControl(HWND box, const char* windowClass, const char* text, DWORD style, RECT place,
                 int id, HFONT font) {
    const HWND control = CreateWindowExA(
        0, windowClass, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
        place.right - place.left, place.bottom - place.top, box,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// A label that sizes itself to its text, as the box's labels do.
void MakeLabel(HWND box, const char* text, int left, int top, HFONT font) {
    SIZE size{};
    const HDC dc = GetDC(box);
    const HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    MakeControl(box, "STATIC", text, SS_LEFT | SS_NOPREFIX,
                RECT{left, top, left + size.cx, top + size.cy}, -1, font);
}

void BuildBox(HWND box, AboutBoxState& state) {
    const auto dpi = static_cast<int>(DpiOf(box));
    const auto scale = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    const auto place = [&scale](int left, int top, int width, int height) {
        return RECT{scale(left), scale(top), scale(left + width), scale(top + height)};
    };

    SetWindowTextA(box, Translate(kTextContext, TAboutBox::Caption));
    RECT outer = place(0, 0, 249, 151);
    AdjustWindowRectEx(&outer, kBoxStyle, FALSE, 0);
    SetWindowPos(box, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    state.font = CreateFontA(-scale(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, "ＭＳ Ｐゴシック");
    LoadProgramIcon(state);

    // The panel's contents lie at their places inside it (the panel is at 8, 8) and
    // are made before it: the panel is below them, and it clips them out of its drawing.
    MakeControl(box, "STATIC", "", SS_OWNERDRAW, place(8 + 8, 8 + 8, 41, 41), kIconId, state.font);
    MakeLabel(box, Translate(kTextContext, TAboutBox::ProductText), scale(8 + 64), scale(8 + 16),
              state.font);
    MakeLabel(box, Translate(kTextContext, TAboutBox::VersionText), scale(8 + 64), scale(8 + 40),
              state.font);
    MakeLabel(box, TAboutBox::CopyrightText, scale(8 + 64), scale(8 + 64), state.font);
    // Raised inner and lowered outer bevel: an etched frame.
    MakeControl(box, "STATIC", "", SS_ETCHEDFRAME | WS_CLIPSIBLINGS, place(8, 8, 233, 97), -1,
                state.font);
    const HWND ok = MakeControl(box, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP,
                                place(79, 116, 75, 25), IDOK, state.font);
    SetFocus(ok);
    CentreOnScreen(box, GetWindow(box, GW_OWNER));
}

void DrawIcon(const DRAWITEMSTRUCT& item, const AboutBoxState& state) {
    const RECT& area = item.rcItem;
    FillRect(item.hDC, &area, GetSysColorBrush(COLOR_BTNFACE));
    // The 32 × 32 image stretched over the whole area.
    DrawIconEx(item.hDC, area.left, area.top, state.icon, area.right - area.left,
               area.bottom - area.top, 0, nullptr, DI_NORMAL);
}

INT_PTR CALLBACK AboutBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<AboutBoxState*>(GetWindowLongPtrA(box, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(box, DWLP_USER, lParam);
        BuildBox(box, *reinterpret_cast<AboutBoxState*>(lParam));
        return FALSE; // the focus is set: on "OK"
    case WM_DRAWITEM:
        if (wParam == kIconId && state != nullptr) {
            DrawIcon(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), *state);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        // "OK" and Enter close the box. Esc arrives as IDCANCEL: the box has no cancel
        // button, so it is ignored.
        if (LOWORD(wParam) == IDOK)
            EndDialog(box, IDOK);
        return TRUE;
    case WM_CLOSE:
        // The close box (and Alt+F4): closed directly, not through IDCANCEL.
        EndDialog(box, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void TAboutBox::ShowModal(HWND owner) {
    EmptyDialogTemplate dialogTemplate{};
    dialogTemplate.header.style = kBoxStyle;
    AboutBoxState state;
    DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &dialogTemplate.header, owner,
                            AboutBoxProcedure, reinterpret_cast<LPARAM>(&state));
    if (state.font != nullptr)
        DeleteObject(state.font);
    if (state.ownsIcon)
        DestroyIcon(state.icon);
}
