#pragma once
// A view and editor of a large UTF-8 text that keeps the bytes where they are and lays out
// only the lines it shows. The text is either handed over whole or read from an output
// capture that may still grow; edits are kept as pieces over those bytes (TextPieces), so
// that an edit costs what showing costs, whatever the text's size. Lines longer than kMaxPieceBytes
// are cut into pieces that show as wrapped rows, so no layout ever handles more than one piece.
// Scrolling is by pieces on the scroll bar and by rows with the wheel and the keys.
//
// Memory stays small whatever the text's size: the index keeps one checkpoint (the first
// piece starting in the stretch, and its number) per kStretchBytes, and the pieces within
// a stretch are found again by scanning it. Only the bytes shown or being indexed are
// read. The index is built in slices while the event loop runs, so a large text shows at
// once; an edit renumbers the index beyond the edited lines instead of building it again.
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QTimer>

#include "TextPieces.h"

#include <memory>
#include <string>
#include <vector>

class OutputCapture;
class QTextLayout;

class TLazyTextView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit TLazyTextView(QWidget* parent = nullptr);
    ~TLazyTextView() override;

    // Takes the text; the view shows it from its start, nothing selected.
    void SetBytes(std::string&& bytes);
    // Shows what `capture` holds, from its start; Grow() takes in what arrives later.
    void SetCapture(std::shared_ptr<OutputCapture> capture);
    // Takes in the bytes that arrived in the capture since. A view that showed the end of
    // its text goes on showing it; one scrolled elsewhere stays where it is.
    void Grow();
    // Shows nothing and lets go of the text or capture.
    void Clear();

    // The text handed over by SetBytes (empty while a capture is shown), as it was before
    // any edit.
    const std::string& Bytes() const { return bytes_; }
    // The capture shown (edits are not written into it).
    const std::shared_ptr<OutputCapture>& Capture() const { return capture_; }
    // Whether the text was edited since it was handed over or its capture was shown.
    bool Edited() const { return text_.Edited(); }
    // The bytes shown, edits included.
    std::size_t Size() const { return size_; }
    // All the bytes shown, as one text.
    std::string ReadAll() const;
    // Whether the bytes shown are `text`, or what `capture` holds.
    bool Holds(const std::string& text) const;
    bool Holds(const OutputCapture& capture) const;

    // A read-only view (while its capture grows) swallows edits and shows no text cursor.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool IsReadOnly() const { return readOnly_; }
    // Whether the last row of the text (as far as it is indexed) is on the screen.
    bool ShowsEnd() const;
    // Whether the view goes on showing the end as the text grows.
    bool Follows() const { return follow_; }
    // Scrolls so that the last row indexed ends at the bottom with as many rows above it as
    // there is room for; the view then follows the end.
    void ShowLast() { ScrollToLast(); }
    // The byte where the topmost piece shown starts.
    std::size_t TopStart() const { return top_.Start; }

    // A place in the text: the byte where a piece starts and a UTF-16 offset into the
    // piece's decoded text.
    struct Position {
        std::size_t Piece = 0;
        int Unit = 0;
    };

    void SelectAll();
    QString SelectedText() const;
    void CopySelection() const;

    static constexpr std::size_t kMaxPieceBytes = 1024;
    // Bytes indexed per turn of the event loop: a few milliseconds' work, and never
    // more than kSliceMilliseconds.
    static constexpr std::size_t kSliceBytes = 8u << 20;
    static constexpr int kSliceMilliseconds = 8;
    // Bytes between two checkpoints of the index.
    static constexpr std::size_t kStretchBytes = 64u << 10;
    // A selection of a text spilled to its file copies up to this much; a larger one
    // would cost gigabytes of memory.
    static constexpr std::size_t kMaxCopyBytes = 256u << 20;
    // How often a growing index is shown while no Grow() comes.
    static constexpr int kShowEveryMilliseconds = 100;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    // A piece: the byte where it starts and its number from the text's start.
    struct Piece {
        std::size_t Start = 0;
        std::size_t Number = 0;
    };

    void Restart();
    std::size_t OriginalSize() const;
    void ReadOriginal(std::size_t from, std::size_t size, char* out) const;
    const char* FetchOriginal(std::size_t from, std::size_t to) const;
    void ReadBytes(std::size_t from, std::size_t size, char* out) const;
    const char* Fetch(std::size_t from, std::size_t to) const;
    std::size_t NextStart(std::size_t start) const;
    std::size_t PieceEnd(std::size_t start) const;
    bool EndsLine(std::size_t start) const;
    QString PieceText(std::size_t start) const;
    std::size_t PieceCount() const { return scan_.Number + 1; }
    bool IsLast(const Piece& piece) const { return piece.Number + 1 >= PieceCount(); }
    Piece Next(const Piece& piece) const;
    Piece Previous(const Piece& piece) const;
    Piece Numbered(std::size_t number) const;
    Position EndOfText() const;

    void IndexOn(std::size_t budget);
    void IndexFromScan();
    void IndexTo(std::size_t byte);
    Piece PieceAt(std::size_t byte) const;
    bool StartsLine(std::size_t start) const;
    std::size_t LineStartFrom(std::size_t byte) const;
    void IndexAll();
    void IndexSlice();
    void ShowIndexed();
    void LayOut(QTextLayout& layout) const;
    int RowCount(std::size_t start) const;
    int VisibleRows() const;
    int RowsToFill() const;
    int ShownRows() const;
    int LiftForLast() const;
    void ScrollRows(int rows);
    void ScrollToLast();
    void ScrollToEnd();
    void SyncScrollBar();
    std::size_t ScrollScale() const;
    Position PositionAt(QPoint point) const;
    bool HasSelection() const;

    // Editing (LazyTextEdit.cpp).
    bool EditKey(QKeyEvent& event);
    bool MoveKey(QKeyEvent& event);
    std::size_t ByteOf(Position place) const;
    Position PlaceOf(std::size_t byte);
    int RowOf(const QTextLayout& layout, int unit) const;
    Position Stepped(Position from, bool forward) const;
    Position RowsAway(Position from, int rows) const;
    Position RowEdge(Position from, bool end) const;
    void MoveTo(Position place, bool keepAnchor);
    void EnsureCursorVisible();
    void ReplaceSelection(const QString& text);
    void DeleteSelection();
    void DeleteNext(bool forward);
    void Replace(std::size_t at, std::size_t removed, const std::string& inserted);
    void Renumber(Piece first, Piece alike, std::size_t moved);
    void Reindex(Piece first);
    void CutSelection();
    bool MayCopy() const;

    std::string bytes_;
    std::shared_ptr<OutputCapture> capture_;
    TextPieces text_;            // the text shown: pieces of bytes_ or capture_, and edits
    mutable std::string joined_; // a stretch of the text that spans several pieces
    std::size_t size_ = 0;       // the bytes shown
    mutable std::string cache_;  // bytes read from the capture, from cacheFrom_
    mutable std::size_t cacheFrom_ = 0;
    std::vector<Piece> checkpoints_{Piece{}}; // the first piece starting in each stretch
    Piece scan_;                              // the last piece found; all before it indexed
    bool complete_ = true;                    // the whole text is indexed
    mutable std::vector<std::size_t> walked_; // the starts found by the last walk back
    QTimer indexing_;                         // indexes the rest of a large text in slices
    Piece shown_;                             // scan_ when the view last showed the index
    QElapsedTimer sinceShown_;
    bool follow_ = false; // the view goes to the end as it grows
    Piece top_;
    int topRow_ = 0;
    int lift_ = 0; // pixels the rows are drawn higher, so that the last one ends at the bottom
    Position anchor_;
    Position cursor_;
    bool readOnly_ = false;
    bool syncing_ = false;
};
