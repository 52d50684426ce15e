#pragma once
// A file descriptor closed on every way out, and whole reads and writes through one.
#include <string>

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting whether the close (and any delayed write error) succeeded.
    bool close();

  private:
    int fd_;
};

// Appends everything up to the end of the file (reserve room first for a large one);
// false on a read error.
bool ReadAll(int fd, std::string& contents);

// Writes all of `contents` from the descriptor's position; false on any failure.
bool WriteAll(int fd, const std::string& contents);
