#pragma once
// A find in a multi-line EDIT control: places in its text as bytes of the ANSI text it
// holds (CR LF line breaks), converted to the control's own positions, which count bytes
// in one system and UTF-16 units in another; the matches in view highlighted over what
// the control draws, the current one in a colour of its own while the control has not the
// focus (with the focus its selection shows it).
//
// The highlight tints the control's pixels (destination AND colour): text stays readable,
// tabs and double-byte characters need no measuring, and tinting a part twice changes
// nothing, so parts that the control scrolls or draws again need no bookkeeping.
#include "TextSearch.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class EditMatches {
  public:
    using MatchSource = std::function<std::vector<TextMatch>(std::size_t from, std::size_t to)>;

    EditMatches() = default;
    ~EditMatches();
    EditMatches(const EditMatches&) = delete;
    EditMatches& operator=(const EditMatches&) = delete;

    // Takes `edit`; from then on a text set whole (WM_SETTEXT) is told to its parent as
    // EN_CHANGE, as typing is.
    void Attach(HWND edit);
    HWND Edit() const { return edit_; }

    // The control's text as bytes, as the control holds it.
    std::string Text();
    // The text changed: the positions are worked out again when next needed.
    void TextChanged() { cached_ = false; }
    // Where the selection starts, as a byte of Text().
    std::size_t SelectionStart();
    // The character boundary nearest to a point of the control's client area, as a byte
    // of Text().
    std::size_t ByteAtPoint(POINT point);
    // Selects the bytes [start, start + length) and scrolls them into view.
    void Select(std::size_t start, std::size_t length);
    // Highlights what `source` gives for the part in view (nothing when empty).
    void SetMatchSource(MatchSource source);
    bool HasMatchSource() const { return static_cast<bool>(source_); }
    // The matches changed: draw the control again.
    void Repaint();

  private:
    static LRESULT CALLBACK Subclass(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self);
    void Cache();
    LPARAM PlaceOf(std::size_t at);
    std::size_t ByteOf(LPARAM place);
    void PaintMatches();
    void Tint(HDC dc, LPARAM from, LPARAM to, HBRUSH brush, int lineHeight, const RECT& area);

    HWND edit_ = nullptr;
    MatchSource source_;
    // The match last selected: shown in its own colour while it is still the selection.
    std::size_t currentStart_ = 0;
    std::size_t currentLength_ = 0;
    bool cached_ = false;
    std::string bytes_;
    std::wstring wide_;
    bool countsBytes_ = true; // the control's positions are bytes, not UTF-16 units
};
