#pragma once
// Standard input for a child taken from a C runtime file descriptor (a pipe, a file, a
// console) as it arrives. Such handles cannot be waited for, so a thread of its own reads
// them, one piece at a time and only when asked: never more is read than the child has
// taken.
#include "WinHandle.windows.h"

#include <memory>
#include <string>
#include <windows.h>

class InputSource {
  public:
    static std::unique_ptr<InputSource> ForDescriptor(int fd);
    // Stops reading. A read that the system cannot cancel is left to end on its own.
    ~InputSource();
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    // Set while a piece, or the end, is ready to be taken.
    HANDLE Event() const;
    // Asks for the next piece.
    void Ask();
    // The piece read, or the end of the input (`ended`, with what came last). False when
    // nothing is ready yet.
    bool Take(std::string& piece, bool& ended);
    // No more reading: the child takes no more input.
    void Stop();

    struct State;

  private:
    InputSource(HANDLE source);

    std::shared_ptr<State> state_;
    WinHandle thread_;
};
