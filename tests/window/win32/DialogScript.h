#pragma once
// Answering the real dialogs of the test's own thread: steps that a thread timer runs,
// one per tick, inside the dialog's modal loop. A tick comes only when the thread has
// no other posted message waiting, so what one step posts (a key, a click) has been
// handled before the next step looks.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class DialogScript {
  public:
    // A step returns true when it is done and the next one may run; false to be run
    // again at the next tick (what it waits for is not there yet).
    using Step = std::function<bool()>;

    // Starts ticking at once; the steps run while the test shows its dialog. Steps not
    // done within about 20 s count as a failure, and every dialog of the thread is then
    // cancelled so that the test ends instead of hanging.
    explicit DialogScript(std::vector<Step> steps);
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    std::size_t StepsDone() const { return done_; }

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void RunStep();

    std::vector<Step> steps_;
    std::size_t done_ = 0;
    int ticks_ = 0;
    UINT_PTR timer_ = 0;
};

// The visible top-level windows of this thread, and the one of them with `title`.
std::vector<HWND> ShownWindows();
HWND FindShownWindow(const std::string& title);

// The texts of every window inside `window`, at any depth.
std::vector<std::string> ControlTexts(HWND window);
std::string WindowText(HWND window);

// Presses the dialog's button `id` (posted, as a click would be).
void Click(HWND dialog, int id);
// Posts a key press to the control that has the focus.
void PressKey(WPARAM key);
// Puts `text` into the file dialog's name box.
bool TypeFileName(HWND dialog, const std::string& text);
// Cancels and closes every window of this thread.
void CloseAllShown();
