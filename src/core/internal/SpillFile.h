#pragma once
// An unlinked temporary file that takes the part of an output held outside memory: bytes
// are only ever added at its end and read back by offset. It is gone once closed.
#include <cstddef>
#include <cstdint>
#include <string>

class SpillFile {
  public:
    SpillFile() = default;
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // Creates the file in the system's temporary folder ($TMPDIR, else /tmp; on Windows
    // GetTempPathA's, deleted on close). On failure returns false and `error` says why.
    bool Open(std::string& error);
    // Opens an existing file to read it, not to add to it (a kept output shown again). Its
    // size in `size`. The file stays where it is; it may be removed while open.
    bool OpenExisting(const std::string& path, std::uint64_t& size, std::string& error);
    // Adds bytes at the end; returns how many were written. Fewer than `size` means the
    // file could not take more, and `error` says why.
    std::size_t Write(const char* data, std::size_t size, std::string& error);
    // Copies `size` bytes from `offset`; false when the system refused the read or the
    // file ended short of them, and `error` says why.
    bool ReadAt(std::size_t offset, std::size_t size, char* out, std::string& error) const;
    // The file's descriptor, for a copy the system makes from it; -1 before Open.
    int Descriptor() const { return descriptor_; }
    // The folder the file was made in.
    const std::string& Folder() const { return folder_; }
    // The bytes still free for this user on the file's file system, and its whole size;
    // false when the system cannot say.
    bool FreeSpace(std::uint64_t& available, std::uint64_t& total) const;

  private:
    int descriptor_ = -1;
    std::string folder_;
};
