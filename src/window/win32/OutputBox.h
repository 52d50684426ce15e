#pragma once
// An output box that shows a job's output capture as it grows: a multi-line EDIT for an
// output up to kLargeOutput bytes, and above that a BigTextView laid over it, which shows
// and edits an output of any size from the capture itself, in little memory.
//
// A decoded stream (DecodedOutput.h) shows the same way, with its unfinished last line,
// which a later update may replace rather than extend; one with style runs shows in the
// view whatever its size, since the EDIT draws no colours.
//
// The capture's text has LF line breaks; the EDIT gets CR LF. It is fed in pieces that
// never split a double-byte character, so a character never shows as two halves. A box
// that shows the end of its text follows the output; one that the user scrolled up stays
// where it is. Following puts the last line of output (not the empty line after a final
// line break) at the bottom of the box, with as many lines above it as fit.
#include "BigTextView.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DecodedOutput;
class OutputCapture;

class LiveOutputBox {
  public:
    // An EDIT control slows down with megabytes of wrapped text: larger outputs show in
    // the view.
    static constexpr std::size_t kLargeOutput = std::size_t(1) << 20;

    LiveOutputBox() = default;
    ~LiveOutputBox();
    LiveOutputBox(const LiveOutputBox&) = delete;
    LiveOutputBox& operator=(const LiveOutputBox&) = delete;

    // Takes `edit` as the box; the view is made beside it, where it stands, when needed.
    void Attach(HWND edit);

    // From now on the box shows `capture`; it keeps its text until the capture first has
    // bytes. A nested run's capture shows until its End; then the outer one's again.
    void Begin(std::shared_ptr<OutputCapture> capture);
    // As Begin, for a stream decoded as it arrives.
    void BeginDecoded(std::shared_ptr<DecodedOutput> decoded);
    // Shows what arrived since the last call.
    void Update();
    // The capture is finished: the box holds exactly its text.
    void End();
    bool IsLive() const { return !live_.empty(); }
    // Whether the view shows the output (the EDIT is then hidden and empty), and the view.
    bool IsLarge() const { return large_; }
    BigTextView* View() const { return view_.get(); }
    // The window that takes the box's keyboard focus: the view while it shows the output,
    // else the EDIT.
    HWND FocusWindow() const { return large_ && view_ ? view_->Handle() : edit_; }
    HWND Edit() const { return edit_; }
    // Asked before the view copies that many bytes to the clipboard.
    void SetCopyQuestion(std::function<bool(std::size_t)> question) {
        copyQuestion_ = std::move(question);
    }
    // How the view finds and opens links (BigTextView::SetLinks), kept for a view made later.
    void SetLinks(BigTextView::LinkSource source, BigTextView::LinkOpener opener) {
        linkSource_ = std::move(source);
        linkOpener_ = std::move(opener);
        if (view_)
            view_->SetLinks(linkSource_, linkOpener_);
    }
    // Whether the EDIT's text is growing at its end just now (its change notifications then
    // report growth, not a new text).
    bool Appending() const { return appending_; }

  private:
    // A live output, innermost last: a capture or a decoded stream. The box keeps its
    // text until the output first has bytes; an outer output shows again from its start
    // once the inner one ends.
    struct Source {
        std::shared_ptr<OutputCapture> Capture;
        std::shared_ptr<DecodedOutput> Decoded;
        bool Shown = false;
        std::size_t Size() const;
        // Whether the output needs the view: too large for the EDIT, or styled.
        bool NeedsView() const;
    };

    void BeginSource(Source source);
    void ShowInEdit(const Source& source, bool complete);
    void GrowInEdit(const Source& source, bool complete);
    void SyncDecoded(const DecodedOutput& decoded, bool complete);
    template <class Change> void KeepingView(const Change& change);
    std::string NextPiece(const OutputCapture& capture, bool complete);
    LRESULT VisibleLines() const;
    LRESULT LastTextLine() const;
    bool ShowsEnd() const;
    void ScrollToEnd(bool moveCaret = true);
    void Append(const std::string& text);
    void Replace(const std::string& text);
    void ShowLarge(const Source& source, bool following);
    void LeaveLarge();
    static LRESULT CALLBACK FollowEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR box);
    void PlaceView();

    HWND edit_ = nullptr;
    std::unique_ptr<BigTextView> view_;
    bool large_ = false;
    std::vector<Source> live_;
    std::function<bool(std::size_t)> copyQuestion_;
    BigTextView::LinkSource linkSource_;
    BigTextView::LinkOpener linkOpener_;
    // How many bytes of the capture shown the EDIT holds; for a decoded stream, of its
    // committed text, followed in the EDIT at tailAt_ by shownTail_, its unfinished line.
    std::size_t shown_ = 0;
    DWORD tailAt_ = 0;
    std::string shownTail_;
    bool appending_ = false;
};

// Bytes of a capture as the box shows them: LF becomes CR LF and NUL a blank (an EDIT
// control ends its text at NUL). A double-byte character's lead byte at the end is held
// back (not counted in `consumed`) unless `complete` says no more bytes follow.
std::string BoxTextFromCapture(const char* data, std::size_t size, bool complete,
                               std::size_t& consumed);
