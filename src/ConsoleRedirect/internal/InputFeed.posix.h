#pragma once
// Feeds the child's standard input: either a text given whole, or the bytes of a
// descriptor copied as they become readable. Either way the pipe is closed after the
// last byte, and that close is the end of the input: programs here read every byte,
// 0x1A included, as data. (Where the platform's programs take the byte 0x1A as the end
// of their input, that platform's runner appends it in its own file.)
#include "Descriptor.posix.h"

#include <memory>
#include <poll.h>
#include <string>

class InputFeed {
  public:
    // `source` -1: the text is the input. Otherwise the text is not used and `source`
    // (the caller's, never closed here; blocking or not) is copied.
    InputFeed(Descriptor& childInput, const std::string& text, int source);

    // What to wait for next: room in the child's input while bytes are held, else
    // bytes from the source. {-1} once the input is done.
    pollfd Watched();
    // Writes held bytes or reads new ones, as far as it goes without waiting.
    void Serve();

  private:
    void WriteHeld();
    void ReadSource();
    void CloseChildInput();
    const char* Held() const;

    Descriptor& childInput_;
    const std::string& text_;
    int source_;
    std::unique_ptr<char[]> buffer_; // one piece of the source at a time
    std::size_t start_ = 0;          // held bytes: [start_, end_) of the text or buffer
    std::size_t end_ = 0;
};
