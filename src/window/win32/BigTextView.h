#pragma once
// A view and editor of a large output (bytes in the ANSI code page, LF line breaks) that
// draws only the rows it shows, reading the bytes from the output's text model
// (OutputText): the capture's bytes stay where they are, in memory or in its file, and
// edits are pieces over them, so memory stays small whatever the output's size.
//
// Pieces (lines, and within a long line every OutputText::kMaxPieceBytes) wrap into rows
// at the view's width. A long line may be cut inside a double-byte character: the piece
// before the cut then shows the whole character and the next one starts after it. The
// scroll bar moves by pieces, the wheel and the keys by rows. While the output grows the
// view is read-only, shows no caret, and one that shows the end of the output follows it.
// Places in the text are byte offsets.
#include "OutputText.h"
#include "ReadableColour.h"
#include "TextRows.h"
#include "TextSearch.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class DecodedOutput;
class OutputCapture;

class BigTextView {
  public:
    // Creates the view, hidden, as a child of `parent`.
    BigTextView(HWND parent, int id);
    ~BigTextView();
    BigTextView(const BigTextView&) = delete;
    BigTextView& operator=(const BigTextView&) = delete;

    HWND Handle() const { return window_; }

    // The editing commands of the view's context menu (BigTextCommands.cpp): whether one
    // applies now, and running it as its key does.
    enum class Command { Undo, Cut, Copy, Paste, Delete, SelectAll };
    bool Applies(Command command) const;
    void Run(Command command);
    // Asked before a copy of that many bytes goes to the clipboard; none: every copy may.
    void SetCopyQuestion(std::function<bool(std::size_t)> question) {
        copyQuestion_ = std::move(question);
    }
    // The view whose window `window` is, or nullptr.
    static BigTextView* Of(HWND window);
    const OutputText& Text() const { return text_; }

    // Shows what `capture` holds, from its start, nothing selected.
    void SetCapture(std::shared_ptr<OutputCapture> capture);
    // Shows a stream as decoded so far (DecodedOutput.h), from its start, nothing selected.
    void SetDecoded(std::shared_ptr<DecodedOutput> decoded);
    // Takes in what arrived in the capture since, or what was decoded since: a decoded
    // output's unfinished last line may have been replaced, not only grown.
    void Grow();
    // Shows nothing and lets go of the capture.
    void Clear();
    // Shows `bytes` (not a capture), from its start, nothing selected.
    void SetBytes(std::string bytes);
    // How stretches of the text shown are drawn (OutputText::SetStyles); an edit drops them.
    void SetStyles(std::vector<StyleRun> runs);
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return readOnly_; }
    void SetFont(HFONT font);
    // Draws the rows again (a find's matches changed).
    void Redraw() { Repaint(); }

    // Whether the last row of the text (as far as it is indexed) is in view.
    bool ShowsEnd();
    // Whether the view goes on showing the end as the text grows.
    bool Follows() const { return follow_; }
    // The last row indexed at the bottom, as many rows above it as fit; the view follows.
    void ShowLast();
    // Piece `number` (counted from 0) at the top.
    void ShowPiece(std::size_t number);
    // The byte where the topmost piece shown starts.
    std::size_t TopStart() const { return top_.Start; }
    std::size_t Cursor() const { return cursor_; }
    std::size_t Anchor() const { return anchor_; }

    // Links in the text (BigTextLinks.cpp): where they are in a line (byte ranges of it),
    // and what opens the one at a byte of the text (true when one was opened). They are
    // drawn underlined; Ctrl+click opens one, with the hand cursor over it while Ctrl is held.
    using LinkSource =
        std::function<std::vector<std::pair<std::size_t, std::size_t>>(const std::string& line)>;
    using LinkOpener = std::function<bool(std::size_t offset)>;
    void SetLinks(LinkSource source, LinkOpener opener);
    // The line that holds byte `offset`, without its line break, and where it starts; a
    // very long line is cut to kLinkLineBytes on either side of the offset.
    bool LineAround(std::size_t offset, std::string& line, std::size_t& lineStart);
    static constexpr std::size_t kLinkLineBytes = 16u << 10;
    // The byte under a point of the view's client area.
    std::size_t ByteAtPoint(POINT point) { return ByteAt(point); }

    // Where a find's matches are (those overlapping the bytes [from, to)), highlighted in the
    // rows shown; an empty source highlights nothing.
    using MatchSource = std::function<std::vector<TextMatch>(std::size_t from, std::size_t to)>;
    void SetMatchSource(MatchSource source);
    bool HasMatchSource() const { return static_cast<bool>(matches_); }
    // Selects the bytes [start, start + length) and scrolls them into view (BigTextFind.cpp).
    // A range far beyond the index is selected when the index's slices reach it: indexing
    // a gigabyte up to it at once would hold the window for a second.
    void SelectRange(std::size_t start, std::size_t length);
    // Where the selection starts, or the range still waiting for the index.
    std::size_t SelectionStart() const;
    void SelectPendingRange();

    // The window class's name.
    static constexpr const char* kClassName = "VelbraskBigText";
    // Bytes indexed per turn of the message loop, while the rest of a large text is indexed.
    static constexpr std::size_t kSliceBytes = 512u << 10;

  private:
    using Piece = OutputText::Piece;
    // A piece as it shows: its bytes without the line break (a double-byte character cut
    // by the piece's end taken whole), where they start, and where its rows start.
    struct Shown {
        Piece At;
        std::size_t From = 0;
        std::string Bytes;
        std::vector<std::size_t> Rows;
        bool Breaks = false; // a line break follows the bytes
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Pieces and rows (BigTextView.cpp).
    std::size_t CutShift(std::size_t start) const;
    Shown Show(const Piece& piece);
    Shown ShowAt(std::size_t place);
    bool LastPiece(const Piece& piece);
    bool Holds(const Shown& shown, std::size_t place) const;
    int RowOf(const Shown& shown, std::size_t place) const;
    int TextWidth() const;
    int VisibleRows();
    int RowsToFill();
    int LiftForLast();
    void ScrollRows(int rows);
    void ScrollToLast();
    void ScrollToTop();
    void ScrollTo(const Piece& piece);
    void SyncScrollBar();
    std::size_t ScrollScale() const;
    void OnScroll(int request);
    void ShowFromStart();
    void StartIndexing();
    void IndexSlice();
    void Repaint();
    void NotifyChange();

    // What the rows in view are drawn with, asked for once per paint: a find's matches,
    // style runs and links, each as byte ranges of the text.
    struct Marks {
        std::vector<TextMatch> Matches;
        std::vector<StyleRun> Styles;
        std::vector<std::pair<std::size_t, std::size_t>> Links;
    };

    // A stretch of a row that draws in one way: bytes [From, To) of the row.
    struct RowStretch {
        std::size_t From = 0;
        std::size_t To = 0;
        TextStyle Style;
        bool Link = false;
        bool Selected = false;
        bool Matched = false;
    };

    // Drawing and the mouse (BigTextPaint.cpp).
    void Paint(HDC dc, const RECT& area);
    void DrawRow(HDC dc, const Shown& shown, std::size_t row, int y, const Marks& marks);
    // The font for a style (BigTextStyles.cpp): the view's own, made bold, italic or
    // underlined; each made once.
    HFONT StyledFont(bool bold, bool italic, bool underline);
    void DropStyledFonts();
    // The stretches of the row of `length` bytes at `base`, cut where a run, a link, a
    // match or the selection [selectFrom, selectTo) (bytes of the row) starts or ends.
    static std::vector<RowStretch> RowStretches(std::size_t base, std::size_t length,
                                                std::size_t selectFrom, std::size_t selectTo,
                                                const Marks& marks);
    // The box's own text and background colours.
    BoxColours OwnColours() const;
    static COLORREF StretchTextColour(const RowStretch& stretch, const DrawnColours& colours,
                                      bool link);
    // Bytes [from, to) of `row` at x, y; in a font other than the view's own, each
    // character placed as the view's font measures it, so that the row keeps its layout.
    void DrawStretch(HDC dc, std::string_view row, std::size_t from, std::size_t to, int x, int y,
                     bool ownWidths);

    // Links (BigTextLinks.cpp).
    const std::vector<std::pair<std::size_t, std::size_t>>* LinksOfLineAt(std::size_t offset,
                                                                          std::size_t& lineStart);
    void AddLinksOf(const Shown& shown, std::vector<std::pair<std::size_t, std::size_t>>& out);
    bool LinkAt(std::size_t offset);
    bool OpenLinkAtPoint(POINT point);
    bool LinkCursor();
    bool UnderMouse() const;
    std::size_t ByteAt(POINT point);
    void UpdateCaret();
    void OnMouse(UINT message, POINT point, WPARAM keys);

    // Keys and edits (BigTextEdit.cpp).
    bool OnKey(WPARAM key);
    void OnChar(unsigned char typed);
    void Type(const std::string& bytes);
    std::size_t Stepped(std::size_t from, bool forward);
    std::size_t RowsAway(std::size_t from, int rows);
    std::size_t RowEdge(std::size_t from, bool end);
    void MoveTo(std::size_t place, bool keepAnchor);
    void EnsureCursorVisible();
    bool HasSelection() const { return anchor_ != cursor_; }
    void ReplaceSelection(const std::string& bytes, bool typing);
    void DeleteNext(bool forward);
    void AfterChange(std::size_t at, std::size_t inserted);
    void UndoStep(bool undo);
    std::string SelectedBytes() const;
    bool CopySelection();
    void Paste();

    HWND window_ = nullptr;
    OutputText text_;
    CharWidths widths_;
    HFONT font_ = nullptr;
    Piece top_;
    int topRow_ = 0;
    int lift_ = 0; // pixels the rows are drawn higher, so that the last one ends at the bottom
    bool follow_ = false;
    std::size_t anchor_ = 0;
    std::size_t cursor_ = 0;
    std::function<bool(std::size_t)> copyQuestion_;
    bool readOnly_ = false;
    bool focused_ = false;
    bool indexing_ = false;
    bool selecting_ = false; // the left button is down
    // A range SelectRange selects once the index reaches it.
    std::optional<std::pair<std::size_t, std::size_t>> pendingRange_;
    int pendingLead_ = -1; // the first byte of a double-byte character typed as two
    MatchSource matches_;
    HFONT styledFonts_[8] = {}; // by bold + 2 italic + 4 underline; [0] unused
    LinkSource linkSource_;
    LinkOpener linkOpener_;
    // The links of lines drawn, by where the line starts, while its text stays the same.
    struct LinkLine {
        std::string Text;
        std::vector<std::pair<std::size_t, std::size_t>> Links; // in the line
    };
    std::unordered_map<std::size_t, LinkLine> linkLines_;
};
