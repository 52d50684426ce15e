/*
 * Shows a popup list box of earlier values just under a field and closes it on request or on a
 * click. Open first closes any list already shown, then creates, fills, sizes and shows the new
 * one without activating it. A subclass refuses mouse activation and turns a press on a row into
 * the onClick call, made after the list is closed. Move and Chosen set and read the list's
 * selection while the field keeps the focus.
 */
#include "FieldHistoryList.h"

#include <commctrl.h>

#include <algorithm>

FieldHistoryList::~FieldHistoryList() {
    Close();
}

void FieldHistoryList::Open(HWND owner, HWND field, const std::vector<std::string>& values,
                            std::function<void(int)> onClick) {
    Close();
    // LBS_NOINTEGRALHEIGHT keeps the height worked out below at exactly rows × item height.
    const DWORD style = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS;
    const DWORD extendedStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    list_ = CreateWindowExA(extendedStyle, "LISTBOX", "", style, 0, 0, 0, 0, owner, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    if (!list_)
        return;
    field_ = field;
    onClick_ = std::move(onClick);
    // Subclass id 0, which Close removes with the same id.
    SetWindowSubclass(list_, &FieldHistoryList::ListKeys, 0, reinterpret_cast<DWORD_PTR>(this));
    SendMessageA(list_, WM_SETFONT, SendMessageA(field, WM_GETFONT, 0, 0), FALSE);
    for (const std::string& value : values)
        SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(value.c_str()));
    SendMessageA(list_, LB_SETCURSEL, 0, 0);

    RECT area{};
    GetWindowRect(field, &area);
    // Fifteen values give a list 10 rows high, with the rest reached by scrolling; no values give
    // a list with only its frame.
    const int rows = std::min(static_cast<int>(values.size()), kVisibleRows);
    RECT frame{0, 0, area.right - area.left,
               rows * static_cast<int>(SendMessageA(list_, LB_GETITEMHEIGHT, 0, 0))};
    AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
    // Placed at the field's bottom-left corner in screen coordinates, which a popup's position is
    // measured in.
    SetWindowPos(list_, HWND_TOPMOST, area.left, area.bottom, area.right - area.left,
                 frame.bottom - frame.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void FieldHistoryList::Close() {
    if (!list_)
        return;
    // The members are cleared before DestroyWindow, so a call into Close during the destruction
    // finds no list and returns.
    HWND list = list_;
    list_ = nullptr;
    field_ = nullptr;
    RemoveWindowSubclass(list, &FieldHistoryList::ListKeys, 0);
    DestroyWindow(list);
}

void FieldHistoryList::Move(int rows) {
    const int count = static_cast<int>(SendMessageA(list_, LB_GETCOUNT, 0, 0));
    if (count <= 0)
        return;
    // Chosen() is -1 with no selection, so Move(1) then lands on row 0; Move(-3) from row 1 stops
    // at row 0.
    const int row = std::clamp(Chosen() + rows, 0, count - 1);
    SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

int FieldHistoryList::Chosen() const {
    return list_ ? static_cast<int>(SendMessageA(list_, LB_GETCURSEL, 0, 0)) : -1;
}

// A click takes its row at once, without the list taking the focus from the field.
LRESULT CALLBACK FieldHistoryList::ListKeys(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self) {
    if (message == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    if (message == WM_LBUTTONDOWN) {
        const auto found = static_cast<DWORD>(SendMessageA(list, LB_ITEMFROMPOINT, 0, lParam));
        // LB_ITEMFROMPOINT sets the high word for a point outside the items, so presses below the
        // last row do nothing.
        if (HIWORD(found) == 0) {
            auto* owner = reinterpret_cast<FieldHistoryList*>(self);
            // Copied before Close, so a callback that opens the list again, replacing onClick_,
            // does not replace the function that is still running.
            const std::function<void(int)> onClick = owner->onClick_;
            owner->Close();
            if (onClick)
                onClick(static_cast<int>(LOWORD(found)));
        }
        // The press never reaches the list box's own handling, so its selection and focus changes
        // do not happen.
        return 0;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}
