#pragma once
// A file written in pieces that takes its target's place only once it is whole, as a
// settings file is saved: the bytes go to a new file beside the target (in its folder, so
// that the rename stays on one file system), which is flushed and then put in the
// target's place in one step. Until Commit the target is untouched; a failed step,
// Discard or the destructor removes the new file, so nothing half written is left.
#include <cstddef>
#include <memory>
#include <string>

class ReplacingFile {
  public:
    ReplacingFile();
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Starts the new file for `target` (for a symbolic link: the file it names). An
    // existing target must be a regular file; its permissions carry over.
    bool Open(const std::string& target);
    // Appends bytes to the new file.
    bool Write(const char* data, std::size_t size);
    // Flushes the new file to disk and puts it in the target's place.
    bool Commit();
    // Removes the new file; the target stays as it was.
    void Discard();
    // Why the last step failed: the system's message.
    const std::string& Error() const { return error_; }

  private:
    struct Handle;
    void Fail(int errorCode);
    std::unique_ptr<Handle> handle_;
    std::string target_;
    std::string temporary_;
    std::string error_;
    long long written_ = 0; // bytes written to the new file
};
