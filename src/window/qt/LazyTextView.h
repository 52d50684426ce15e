#pragma once
// A view and editor of a large UTF-8 text that lays out only the lines it shows. The text
// itself (its bytes, handed over whole or read from an output capture that may still
// grow, its pieces, their index and the edits with their undo history) is an OutputText;
// the view draws its pieces as rows, scrolls, and turns keys, the input method, the mouse,
// drops and the clipboard into edits of it. Lines longer than kMaxPieceBytes are cut into
// pieces that show as wrapped rows, so no layout ever handles more than one piece.
// Scrolling is by pieces on the scroll bar and by rows with the wheel and the keys. The
// index is built in slices while the event loop runs, so a large text shows at once.
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QTextLayout>
#include <QTimer>

#include "LineLinks.h"
#include "OutputText.h"
#include "TextSearch.h"
#include "TextStyle.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DecodedOutput;
class OutputCapture;
class QMenu;
class TextSnapshot;

class TLazyTextView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit TLazyTextView(QWidget* parent = nullptr);
    ~TLazyTextView() override;

    // Takes the text; the view shows it from its start, nothing selected.
    void SetBytes(std::string&& bytes);
    // Shows what `capture` holds, from its start; Grow() takes in what arrives later.
    void SetCapture(std::shared_ptr<OutputCapture> capture);
    // Shows a stream as decoded so far (DecodedOutput.h), from its start, with its styles;
    // Grow() takes in what was decoded since.
    void SetDecoded(std::shared_ptr<DecodedOutput> decoded);
    // Takes in the bytes that arrived in the capture since, or what was decoded since (the
    // unfinished last line may be replaced). A view that showed the end of its text goes
    // on showing it; one scrolled elsewhere stays where it is.
    void Grow();
    // Shows nothing and lets go of the text or capture.
    void Clear();

    // The text handed over by SetBytes (empty while a capture is shown), as it was before
    // any edit.
    const std::string& Bytes() const { return text_.Bytes(); }
    // The capture shown (edits are not written into it).
    const std::shared_ptr<OutputCapture>& Capture() const { return text_.Capture(); }
    // The decoded output shown, if any.
    const std::shared_ptr<DecodedOutput>& DecodedShown() const { return text_.Decoded(); }
    // Whether the text was edited since it was handed over or its capture was shown.
    bool Edited() const { return text_.Edited(); }
    // The bytes shown, edits included.
    std::size_t Size() const { return text_.Size(); }
    // All the bytes shown, as one text.
    std::string ReadAll() const { return text_.ReadAll(); }
    // Whether the bytes shown are `text`, or what `capture` holds.
    bool Holds(const std::string& text) const { return text_.Holds(text); }
    bool Holds(const OutputCapture& capture) const { return text_.Holds(capture); }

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

    // The text shown, for a find over it.
    const OutputText& Text() const { return text_; }
    bool HasSelection() const;
    // Selects the bytes [start, start + length) and scrolls them into view, also while
    // the view is read-only.
    void SelectBytes(std::size_t start, std::size_t length);
    // The byte where the selection starts (the cursor's when nothing is selected).
    std::size_t SelectionStartByte() const;
    // Marks the ranges it gives of the bytes [from, to) (a find's matches) as the view draws.
    using Highlighter = std::function<std::vector<TextMatch>(std::size_t from, std::size_t to)>;
    void SetHighlighter(Highlighter highlighter);

    // How stretches of the text are drawn (colours and attributes, OutputText::SetStyles);
    // an edit drops them. Only the pieces on the screen ask for their runs.
    void SetStyles(std::vector<StyleRun> runs);
    // Where the links of a line are; none: the text has no links. Links are drawn
    // underlined in the link colour, the pointing hand shows while Ctrl is held over one,
    // and Ctrl+click or Ctrl+Enter on one raises OpenLinkRequested (LazyTextLinks.cpp).
    void SetLinkFinder(LineLinks finder);
    // The byte of the link character under `point` (in the viewport); none when no link
    // is drawn there.
    std::optional<std::size_t> LinkByteAt(QPoint point) const;
    // The line of the text that holds `byte` (at most kMaxLinkLine bytes of it around the
    // byte), without its line break, and where it starts.
    void LineAround(std::size_t byte, std::string& line, std::size_t& lineStart) const;
    static constexpr std::size_t kMaxLinkLine = 64u << 10;

    void SelectAll();
    QString SelectedText() const;
    void CopySelection() const;
    // Asked before a copy of that many bytes goes to the clipboard; none: every copy may.
    void SetCopyQuestion(std::function<bool(std::size_t)> question) {
        copyQuestion_ = std::move(question);
    }
    // The text as it stands now, for a save in the background.
    std::shared_ptr<const TextSnapshot> Snapshot() const { return text_.Snapshot(); }
    // A new menu of the editing commands (元に戻す … すべて選択) as they apply now
    // (LazyTextMenu.cpp).
    QMenu* CreateContextMenu(QWidget* parent);

  signals:
    // The user asked for the context menu, at that place on the screen.
    void ContextMenuAt(QPoint global);
    // The user asked to open the link that holds `byte`.
    void OpenLinkRequested(std::size_t byte);

  public:
    static constexpr std::size_t kMaxPieceBytes = OutputText::kMaxPieceBytes;
    // Bytes indexed per turn of the event loop: a few milliseconds' work, and never
    // more than kSliceMilliseconds.
    static constexpr std::size_t kSliceBytes = 8u << 20;
    static constexpr int kSliceMilliseconds = 8;
    // How often a growing index is shown while no Grow() comes.
    static constexpr int kShowEveryMilliseconds = 100;

  signals:
    // The text was replaced or edited (not when it grew at its end).
    void Changed();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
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
    using Piece = OutputText::Piece;

    void Restart();
    void KeepOutOfReplacedTail();
    QString PieceText(std::size_t start) const;
    Position EndOfText() const;

    void IndexSome();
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
    Position PositionAt(QPoint point,
                        QTextLine::CursorPosition edge = QTextLine::CursorBetweenCharacters,
                        bool* beyond = nullptr) const;
    void AddHighlights(std::size_t start, QVector<QTextLayout::FormatRange>& ranges) const;

    // Colours and links (LazyTextLinks.cpp).
    QVector<QTextLayout::FormatRange> PieceFormats(std::size_t start) const;
    void AddStyles(std::size_t start, std::size_t end, const char* bytes,
                   QVector<QTextLayout::FormatRange>& formats) const;
    void AddLinks(std::size_t start, std::size_t end,
                  QVector<QTextLayout::FormatRange>& formats) const;
    bool LinkHolds(std::size_t byte) const;
    bool OpenLinkAtCaret();
    void ShowLinkCursor(QPoint point, Qt::KeyboardModifiers modifiers);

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
    void ReplaceSelection(const QString& text, bool typing = false);
    void DeleteSelection();
    void DeleteNext(bool forward);
    void Replace(std::size_t at, std::size_t removed, const std::string& inserted, bool typing);
    void UndoStep(bool undo);
    void AfterChange(std::size_t cursor);
    void CutSelection();
    bool MayCopy() const;

    OutputText text_; // the text shown, its index and its edits
    QTimer indexing_; // indexes the rest of a large text in slices
    Piece shown_;     // the index's last piece when the view last showed the index
    QElapsedTimer sinceShown_;
    bool follow_ = false; // the view goes to the end as it grows
    Piece top_;
    int topRow_ = 0;
    int lift_ = 0; // pixels the rows are drawn higher, so that the last one ends at the bottom
    Position anchor_;
    Position cursor_;
    bool readOnly_ = false;
    bool syncing_ = false;
    Highlighter highlighter_;
    LineLinks linkFinder_;
    mutable std::vector<StyleRun> runs_; // the runs of the piece being drawn
    std::function<bool(std::size_t)> copyQuestion_;
    // A selection beyond what the index has reached, made once the slices reach it.
    std::optional<std::pair<std::size_t, std::size_t>> pendingSelection_;
};
