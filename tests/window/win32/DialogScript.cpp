/*
 * Runs a test's dialog steps from a thread timer and gives the steps their window helpers. The
 * constructor stores the script in a thread-local pointer and starts a windowless timer whose Tick
 * forwards to RunStep. The destructor kills the timer and clears the pointer, so a later tick
 * finds nothing to run. RunStep moves through the steps, and past the tick limit it fails the test
 * and cancels the thread's shown windows. The helpers look only at this thread's windows and post
 * clicks and keys rather than sending them.
 */
#include "DialogScript.h"

#include <dlgs.h>
#include <gtest/gtest.h>

namespace {

// 400 ticks of 50 ms give the 20 s a script may take.
constexpr UINT kTickMilliseconds = 50;
constexpr int kTicksAllowed = 400;

// The script of this thread's timer (one at a time).
thread_local DialogScript* runningScript = nullptr;

BOOL CALLBACK CollectShown(HWND window, LPARAM list) {
    if (IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectText(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<std::string>*>(list)->push_back(WindowText(window));
    return TRUE;
}

} // namespace

DialogScript::DialogScript(std::vector<Step> steps) : steps_(std::move(steps)) {
    runningScript = this;
    timer_ = SetTimer(nullptr, 0, kTickMilliseconds, &DialogScript::Tick);
}

DialogScript::~DialogScript() {
    KillTimer(nullptr, timer_);
    runningScript = nullptr;
}

void CALLBACK DialogScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (runningScript != nullptr)
        runningScript->RunStep();
}

void DialogScript::RunStep() {
    if (done_ == steps_.size())
        return;
    // ticks_ counts every tick since construction, not each step's, so the limit covers the whole
    // script. The failure is reported only once, while later ticks keep closing windows.
    if (++ticks_ > kTicksAllowed) {
        if (ticks_ == kTicksAllowed + 1)
            ADD_FAILURE() << "dialog script stuck at step " << done_ + 1;
        CloseAllShown();
        return;
    }
    if (steps_[done_]())
        ++done_;
}

std::vector<HWND> ShownWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectShown, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

HWND FindShownWindow(const std::string& title) {
    for (HWND window : ShownWindows()) {
        if (WindowText(window) == title)
            return window;
    }
    return nullptr;
}

std::string WindowText(HWND window) {
    char text[1024] = {};
    // The buffer starts zeroed, so a failed read gives an empty string, and longer titles are cut
    // to 1023 characters.
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::vector<std::string> ControlTexts(HWND window) {
    std::vector<std::string> texts;
    EnumChildWindows(window, CollectText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

void Click(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void PressKey(WPARAM key) {
    const HWND focus = GetFocus();
    PostMessageA(focus, WM_KEYDOWN, key, 1);
    PostMessageA(focus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

bool TypeFileName(HWND dialog, const std::string& text) {
    // The name box is a combo box in the dialog's current look and an edit field in
    // the older one.
    for (const int id : {cmb13, edt1}) {
        if (const HWND box = GetDlgItem(dialog, id)) {
            SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
            return true;
        }
    }
    return false;
}

void CloseAllShown() {
    for (HWND window : ShownWindows()) {
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
}
