#pragma once
// An owned Windows handle, closed when its owner goes away, on every way out. The one
// owner of a handle in the tool.
#include <windows.h>

class WinHandle {
  public:
    WinHandle() = default;
    explicit WinHandle(HANDLE handle) : handle_(handle) {}
    WinHandle(WinHandle&& other) noexcept : handle_(other.Release()) {}
    WinHandle& operator=(WinHandle&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    WinHandle(const WinHandle&) = delete;
    WinHandle& operator=(const WinHandle&) = delete;
    ~WinHandle() { Reset(); }

    HANDLE Get() const { return handle_; }
    // The system's functions say "none" in two ways: null and INVALID_HANDLE_VALUE.
    bool IsOpen() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Release() {
        HANDLE handle = handle_;
        handle_ = nullptr;
        return handle;
    }
    void Reset(HANDLE handle = nullptr) {
        if (IsOpen())
            CloseHandle(handle_);
        handle_ = handle;
    }
    // Closes now, reporting whether the close succeeded. False when nothing was open.
    bool Close() {
        if (!IsOpen())
            return false;
        return CloseHandle(Release()) != 0;
    }

  private:
    HANDLE handle_ = nullptr;
};
