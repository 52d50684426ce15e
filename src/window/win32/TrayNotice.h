#pragma once
// A notification balloon from an icon in the taskbar's notification area, added for the
// notification and removed once it is clicked, times out or the window goes. The owner
// window receives kTrayMessage and hands it to Handle.
#include <windows.h>

#include <string>

class TrayNotice {
  public:
    static constexpr UINT kTrayMessage = WM_APP + 0x2A;

    TrayNotice() = default;
    ~TrayNotice() { Remove(); }
    TrayNotice(const TrayNotice&) = delete;
    TrayNotice& operator=(const TrayNotice&) = delete;

    // Shows `text` (ANSI code page) under the title "Velbrask" from `owner`'s icon. False
    // where the shell has no notification area; nothing is left behind then.
    bool Show(HWND owner, const std::string& text);
    // kTrayMessage's parameters: true when the user clicked the balloon or the icon (the
    // owner is then to be brought forward). The icon is removed either way once done.
    bool Handle(WPARAM wParam, LPARAM lParam);
    // Takes the icon away, if there is one.
    void Remove();
    bool Shown() const { return owner_ != nullptr; }

  private:
    HWND owner_ = nullptr;
};
