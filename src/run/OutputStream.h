#pragma once
// One of velbrask-run's own output streams, taking the job's bytes as they come. Every
// byte is written, waiting while a non-blocking descriptor is full. A write that fails
// (a full disk, an I/O error, a reader that has gone) ends the writing and is kept to be
// reported. Once a stop is due (a stop signal or the time limit), a waiting write returns
// to the run at once so that the job is stopped, and a reader that then takes nothing
// for the stop's grace is given up on, so that velbrask-run can end.
#include <cstddef>
#include <string>

class OutputStream {
  public:
    OutputStream(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}

    void Write(const char* data, std::size_t size);
    // Writes what a due stop left held back.
    void Finish();

    // The error number of the write that failed; 0 while none has.
    int Error() const { return error_; }
    // "cannot write standard output: <the system's reason>"
    std::string ErrorText() const;

  private:
    void Put(const char* data, std::size_t size);

    int fd_;
    std::string name_;
    int error_ = 0;
    bool interrupted_ = false; // a due stop has interrupted a waiting write
    bool givenUp_ = false;
    std::string held_; // the rest of the write that the due stop interrupted
};

// Writes a message of velbrask-run's own completely (failures are not reported).
void WriteAllTo(int fd, const std::string& text);
