#pragma once
// The window "出力（時刻順）" on Windows: both output streams of the run the main window
// shows, line by line in arrival order (TimeOrderedView), in an owner-data list view that
// asks only for the rows in sight; standard error's rows are tinted by custom draw. A
// choice above the list shows or hides the time column. It follows the shown run on a
// timer while visible; closing it only hides it.
#include "TimeOrderedView.h"

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>

struct TimedOutput;

class TimeOrderedWindow {
  public:
    // `shown` gives the run the main window shows at the moment it is called; `owner` is
    // the main window (the view stays above it and goes with it).
    TimeOrderedWindow(std::function<const TimedOutput&()> shown, HWND owner);
    ~TimeOrderedWindow();
    TimeOrderedWindow(const TimeOrderedWindow&) = delete;
    TimeOrderedWindow& operator=(const TimeOrderedWindow&) = delete;

    // Shows the window, or brings it to the front when shown.
    void ShowAndRaise();
    HWND Handle() const { return window_; }
    HWND List() const { return list_; }
    HWND TimeChoice() const { return timeChoice_; }
    // Takes in what arrived now (as the timer does).
    void Follow();
    // Standard error's tint behind the window's text colour.
    static constexpr COLORREF kErrorTint = RGB(255, 226, 226);

  private:
    static constexpr UINT_PTR kFollowTimerId = 1;
    static constexpr int kTimeChoiceId = 100;
    static constexpr int kListId = 101;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(const NMHDR& header);
    void GiveText(NMLVDISPINFOA& info);
    LRESULT Tint(NMLVCUSTOMDRAW& draw);
    void SetTimeColumn(TimeColumn column);
    void LayOut();
    void CopySelection();

    std::function<const TimedOutput&()> shown_;
    TimeOrderedView view_;
    TimeColumn column_ = TimeColumn::None;
    HWND window_ = nullptr;
    HWND timeChoice_ = nullptr;
    HWND list_ = nullptr;
    int rows_ = 0;          // as the list last heard of them
    std::string givenText_; // the text last given to the list, kept until it asks again
};
