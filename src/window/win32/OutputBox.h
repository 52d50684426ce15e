#pragma once
// An output box (a multi-line EDIT) that shows a job's output capture as it grows.
//
// The capture's text has LF line breaks; the box gets CR LF. It is fed in pieces that
// never split a double-byte character, so a character never shows as two halves. A box
// that shows the end of its text follows the output; one that the user scrolled up stays
// where it is. Following puts the last line of output (not the empty line after a final
// line break) at the bottom of the box, with as many lines above it as fit. An EDIT
// control slows down with megabytes of wrapped text, so a box shows at most kShownLimit
// bytes of an output and then says in a last line of its own that it stopped there; the
// capture itself keeps everything.
#include <windows.h>

#include "LiveOutputs.h"

#include <cstddef>
#include <memory>
#include <string>

class OutputCapture;

class LiveOutputBox {
  public:
    static constexpr std::size_t kShownLimit = std::size_t(4) << 20;

    void Attach(HWND edit) { edit_ = edit; }

    // From now on the box shows `capture`; it keeps its text until the capture first has
    // bytes. A nested run's capture shows until its End; then the outer one's again.
    void Begin(std::shared_ptr<OutputCapture> capture);
    // Shows what arrived since the last call.
    void Update();
    // The capture is finished: the box holds exactly its text (within kShownLimit).
    void End();
    bool IsLive() const { return live_.IsLive(); }

  private:
    std::string NextPiece(const OutputCapture& capture, bool complete);
    LRESULT VisibleLines() const;
    LRESULT LastTextLine() const;
    bool ShowsEnd() const;
    void ScrollToEnd();
    void Append(const std::string& text);
    void Replace(const std::string& text);

    HWND edit_ = nullptr;
    LiveOutputs live_;
    // The capture the box shows: how many of its bytes, and whether the limit was
    // reached and said so.
    std::size_t shown_ = 0;
    bool cut_ = false;
};

// Bytes of a capture as the box shows them: LF becomes CR LF and NUL a blank (an EDIT
// control ends its text at NUL). A double-byte character's lead byte at the end is held
// back (not counted in `consumed`) unless `complete` says no more bytes follow.
std::string BoxTextFromCapture(const char* data, std::size_t size, bool complete,
                               std::size_t& consumed);

// The last line a box gets when it stops showing an output at kShownLimit bytes.
std::string OutputCutNotice();
