#pragma once
// With --record: velbrask-run's standard input on its way to the job, copied into the
// history as it passes. A thread of its own reads the input and writes it into a pipe
// that the job's input is read from, so the job still gets its input as it arrives.
#include <cstddef>
#include <functional>
#include <memory>

class InputTee {
  public:
    using Sink = std::function<void(const char* data, std::size_t size)>;
    // Starts copying from `source`; `record` is given each piece the job's pipe took.
    // Throws std::runtime_error when the pipe or the thread cannot be made.
    InputTee(int source, Sink record);
    // Stops recording (see Finish).
    ~InputTee();
    InputTee(const InputTee&) = delete;
    InputTee& operator=(const InputTee&) = delete;

    // The descriptor the job's input is to be read from.
    int JobInput() const;
    // The job has ended: `record` is called no more. A copy still waiting for input that
    // never ends is left to end with the process.
    void Finish();

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};
