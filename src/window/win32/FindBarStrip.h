#pragma once
// The find bar's controls on Windows, built from the window's description of the bar
// (FindBar()): a strip laid over the top edge of the box it serves, its controls children
// of the main window (so their notifications reach it as the other controls' do), hidden
// while the bar is closed. The strip forwards its controls' events by name; what they do
// is the window logic's.
#include "WindowDescription.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class FindBarStrip {
  public:
    using Raise = std::function<void(const char* control, WindowEvent event)>;

    // Creates the controls, hidden, with identifiers from `firstId` on, in tab order.
    void Create(HWND parent, int firstId, Raise raise);
    // A notification of one of the controls: forwarded, and true; false for another's.
    bool OnCommand(int id, int code);

    // The control of that name, or nullptr; the name of the control `control` is, or "".
    HWND Control(const std::string& name) const;
    std::string NameOf(HWND control) const;
    bool Holds(HWND control) const { return !NameOf(control).empty(); }
    std::string Text(const std::string& name) const;
    bool Checked(const std::string& name) const;
    void SetChecked(const std::string& name, bool checked);
    // The count, or (`error`) why the pattern cannot be searched, in red.
    void SetStatus(const std::string& text, bool error);
    std::string Status() const { return status_; }
    bool StatusIsError() const { return error_; }

    bool Shown() const { return shown_; }
    // Shows the strip in `area` (the main window's client coordinates), scaled for
    // `dpi`, its controls coming in tab order right after `before`; or hides it.
    void Show(const RECT& area, int dpi, HWND before);
    void Hide();
    // The strip's height at `dpi`.
    int Height(int dpi) const;

    void SetFonts(const std::function<HFONT(const FontStyle&)>& fontOf);
    void AddTips(const std::function<void(HWND, const char*)>& addTip) const;
    // WM_CTLCOLORSTATIC for `control`: the brush when it is the bar's message in red, else
    // nullptr.
    HBRUSH Colour(HWND control, HDC dc) const;

  private:
    struct Entry {
        const ControlDescription* Description;
        HWND Handle;
    };
    const Entry* Find(const std::string& name) const;

    std::vector<Entry> controls_;
    Raise raise_;
    bool shown_ = false;
    std::string status_;
    bool error_ = false;
};
