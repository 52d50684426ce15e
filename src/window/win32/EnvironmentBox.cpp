/*
 * Runs the environment dialog from an in-memory template that has no controls. WM_INITDIALOG
 * stores the BoxState passed by ShowModal, and BuildBox creates every control at the screen's DPI,
 * filled from a copy of the choice. On OK, TakeChoice reads the controls back into that copy,
 * turning the variables' CR LF breaks into LF. ShowModal writes the copy to the caller's choice
 * only for IDOK, and it deletes the box's font once the dialog has ended.
 */
#include "EnvironmentBox.h"

#include "CentredMessageBox.h"

#include <string>

const char* const TEnvironmentBox::Caption = "実行環境";

namespace {

// Also given to AdjustWindowRectEx, so that the client area comes out at the scaled size.
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// No controls in the template: they are made in pixels once the box knows the DPI.
struct alignas(4) EmptyDialogTemplate {
    DLGTEMPLATE header;
    // Value-initialisation in ShowModal leaves these zero: no menu, the standard dialog class and
    // an empty title, which BuildBox replaces with the caption.
    WORD menu;
    WORD windowClass;
    WORD title;
};

// Shared between ShowModal and BoxProcedure through DWLP_USER. BuildBox creates Font, and
// ShowModal deletes it after the dialog is gone, because the controls use it until then.
struct BoxState {
    JobEnvironmentChoice* Choice = nullptr;
    HFONT Font = nullptr;
};

// The multi-line edit shows lines ended by CR LF; the logic's texts end them with LF.
std::string WithCrLf(const std::string& text) {
    // Every LF gains a CR before it, so "a\nb" becomes "a\r\nb".
    std::string converted;
    for (char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

std::string WithLf(const std::string& text) {
    std::string converted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly followed by an LF is dropped, so "a\r\nb\rc" gives "a\nb\rc".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        converted += text[i];
    }
    return converted;
}

std::string ControlText(HWND box, int id) {
    const HWND control = GetDlgItem(box, id);
    // Room for the text and its NUL; the string is then cut to the count that GetWindowTextA
    // copied.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

HWND MakeControl(HWND box, const char* windowClass, const char* text, DWORD style, DWORD exStyle,
                 RECT place, int id, HFONT font) {
    // The id is passed in the HMENU slot, which sets a child window's control id, so GetDlgItem
    // and WM_COMMAND see it.
    const HWND control = CreateWindowExA(
        exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
        place.right - place.left, place.bottom - place.top, box,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void BuildBox(HWND box, BoxState& state) {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // Layout numbers are pixels at 96 DPI: at 144 DPI, scale(480) is 720. A DPI of 0 or less
    // leaves the sizes as given.
    const auto scale = [dpi](int pixels) { return MulDiv(pixels, dpi > 0 ? dpi : 96, 96); };
    const auto place = [&scale](int left, int top, int width, int height) {
        // The right and bottom edges are scaled from left + width and top + height rather than by
        // adding scaled sizes, so controls that meet at 96 DPI still meet after rounding.
        return RECT{scale(left), scale(top), scale(left + width), scale(top + height)};
    };
    SetWindowTextA(box, TEnvironmentBox::Caption);
    RECT outer = place(0, 0, 480, 330);
    // Grows the 480 × 330 client rectangle to the outer size, adding the caption and frame of
    // kBoxStyle.
    AdjustWindowRectEx(&outer, kBoxStyle, FALSE, 0);
    SetWindowPos(box, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A negative height asks for a character height of 12 scaled pixels.
    state.Font = CreateFontA(-scale(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, "ＭＳ Ｐゴシック");
    const HFONT font = state.Font;
    const JobEnvironmentChoice& choice = *state.Choice;
    // Each label stands before its field in the tab order, which names the field.
    MakeControl(box, "STATIC", "設定する変数 (1 行に 名前=値、${名前} は Velbrask の環境の値):",
                SS_LEFT | SS_NOPREFIX, 0, place(8, 8, 464, 16), -1, font);
    const HWND variables =
        MakeControl(box, "EDIT", WithCrLf(choice.Variables).c_str(),
                    ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL |
                        WS_HSCROLL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE, place(8, 26, 464, 170), TEnvironmentBox::VariablesEdit, font);
    MakeControl(box, "STATIC", "削除する変数 (; で区切る):", SS_LEFT | SS_NOPREFIX, 0,
                place(8, 208, 200, 16), -1, font);
    MakeControl(box, "EDIT", choice.Unset.c_str(), ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
                place(210, 205, 262, 22), TEnvironmentBox::UnsetEdit, font);
    MakeControl(box, "STATIC", "時間制限 (秒、空欄は制限なし):", SS_LEFT | SS_NOPREFIX, 0,
                place(8, 238, 200, 16), -1, font);
    MakeControl(box, "EDIT", choice.TimeLimit.c_str(), ES_AUTOHSCROLL | WS_TABSTOP,
                WS_EX_CLIENTEDGE, place(210, 235, 100, 22), TEnvironmentBox::TimeLimitEdit, font);
    const HWND color = MakeControl(box, "BUTTON", "カラー出力", BS_AUTOCHECKBOX | WS_TABSTOP, 0,
                                   place(8, 266, 200, 20), TEnvironmentBox::ColorCheck, font);
    SendMessageA(color, BM_SETCHECK, choice.Color ? BST_CHECKED : BST_UNCHECKED, 0);
    MakeControl(box, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, place(316, 296, 75, 25),
                IDOK, font);
    MakeControl(box, "BUTTON", "キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 0, place(397, 296, 75, 25),
                IDCANCEL, font);
    // This focus stays because WM_INITDIALOG returns FALSE.
    SetFocus(variables);
    // Centred after the resize, so the final size is what gets centred; with no owner, the box
    // goes to the primary screen.
    CentreOnScreen(box, GetWindow(box, GW_OWNER));
}

void TakeChoice(HWND box, JobEnvironmentChoice& choice) {
    choice.Variables = WithLf(ControlText(box, TEnvironmentBox::VariablesEdit));
    choice.Unset = ControlText(box, TEnvironmentBox::UnsetEdit);
    choice.TimeLimit = ControlText(box, TEnvironmentBox::TimeLimitEdit);
    choice.Color = SendMessageA(GetDlgItem(box, TEnvironmentBox::ColorCheck), BM_GETCHECK, 0, 0) ==
                   BST_CHECKED;
}

INT_PTR CALLBACK BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_INITDIALOG stores the pointer read null here.
    auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrA(box, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(box, DWLP_USER, lParam);
        BuildBox(box, *reinterpret_cast<BoxState*>(lParam));
        return FALSE; // the focus is set: in the variables
    case WM_COMMAND:
        // OK is taken only once the state exists. Esc arrives as IDCANCEL, and any other command
        // is still reported as handled.
        if (LOWORD(wParam) == IDOK && state != nullptr) {
            TakeChoice(box, *state->Choice);
            EndDialog(box, IDOK);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(box, IDCANCEL);
        }
        return TRUE;
    case WM_CLOSE:
        EndDialog(box, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

bool TEnvironmentBox::ShowModal(HWND owner, JobEnvironmentChoice& choice) {
    EmptyDialogTemplate dialogTemplate{};
    dialogTemplate.header.style = kBoxStyle;
    // The dialog edits a copy, so cancelling leaves `choice` unchanged.
    JobEnvironmentChoice entered = choice;
    BoxState state;
    state.Choice = &entered;
    const INT_PTR result =
        DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &dialogTemplate.header, owner,
                                BoxProcedure, reinterpret_cast<LPARAM>(&state));
    // Null when BuildBox never ran.
    if (state.Font != nullptr)
        DeleteObject(state.Font);
    // A dialog that fails to open returns -1 or 0, which is not IDOK either, so it reads as
    // cancelled.
    if (result != IDOK)
        return false;
    choice = entered;
    return true;
}
