#pragma once
// A field's list of remembered values on Win32: a popup LISTBOX owned by the main window,
// placed under the field, as wide as it, ten rows at most in sight (the rest scroll). It
// never takes the activation or the focus: the field keeps the keyboard, and the window
// hands it the keys that choose (Up, Down, Page Up, Page Down). A click on a row calls
// `onClick` with the row.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class FieldHistoryList {
  public:
    FieldHistoryList() = default;
    ~FieldHistoryList();
    FieldHistoryList(const FieldHistoryList&) = delete;
    FieldHistoryList& operator=(const FieldHistoryList&) = delete;

    static constexpr int kVisibleRows = 10;

    // Shows `values` under `field`, the first one chosen, in the field's font.
    void Open(HWND owner, HWND field, const std::vector<std::string>& values,
              std::function<void(int)> onClick);
    void Close();
    bool IsOpenFor(HWND field) const { return list_ != nullptr && field == field_; }
    HWND Handle() const { return list_; }
    // Moves the choice by `rows` (negative: up), kept within the list.
    void Move(int rows);
    // The chosen row, or -1.
    int Chosen() const;

  private:
    static LRESULT CALLBACK ListKeys(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self);
    HWND list_ = nullptr;
    HWND field_ = nullptr;
    std::function<void(int)> onClick_;
};
