#pragma once
// An owned file descriptor, closed when its owner goes away, on every way out. The one
// owner of a descriptor in the tool.
#include <unistd.h>

class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Reset(); }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now, reporting whether the close succeeded: a file's delayed write error
    // shows here. False when nothing was open.
    bool Close() {
        if (fd_ < 0)
            return false;
        return ::close(Release()) == 0;
    }

  private:
    int fd_ = -1;
};
