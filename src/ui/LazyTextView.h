#pragma once
// A read-only view of a large UTF-8 text that keeps the bytes as they are and lays out
// only the lines it shows. Lines longer than kMaxPieceBytes are cut into pieces that
// show as wrapped rows, so no layout ever handles more than one piece. Scrolling is by
// pieces on the scroll bar and by rows with the wheel and the keys. The line index is
// built in slices while the event loop runs, so a large text shows at once.
#include <QAbstractScrollArea>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QTextLayout;

class TLazyTextView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit TLazyTextView(QWidget* parent = nullptr);
    ~TLazyTextView() override;

    // Takes the text; the view shows it from its start, nothing selected.
    void SetBytes(std::string&& bytes);
    const std::string& Bytes() const { return bytes_; }
    // Gives the text back and leaves the view empty.
    std::string TakeBytes();

    // A place in the text: a piece and a UTF-16 offset into its decoded text.
    struct Position {
        std::size_t Piece = 0;
        int Unit = 0;
    };
    Position Anchor() const { return anchor_; }
    Position Cursor() const { return cursor_; }
    // The byte where `piece` starts.
    std::size_t PieceStart(std::size_t piece) const { return starts_[piece]; }

    void SelectAll();
    QString SelectedText() const;
    void CopySelection() const;

    // Called with an event that would change the text (typing, deleting, pasting, input
    // method, a drop); the owner turns the box editable and gives the event to the editor.
    std::function<void(QEvent*)> EditRequested;

    static constexpr std::size_t kMaxPieceBytes = 1024;
    // Bytes indexed per turn of the event loop: a few milliseconds' work.
    static constexpr std::size_t kSliceBytes = 8u << 20;

  protected:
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
    void IndexOn(std::size_t budget);
    void IndexAll();
    void IndexSlice();
    std::size_t PieceCount() const { return complete_ ? starts_.size() : starts_.size() - 1; }
    std::size_t PieceEnd(std::size_t piece) const;
    bool EndsLine(std::size_t piece) const;
    QString PieceText(std::size_t piece) const;
    void LayOut(QTextLayout& layout) const;
    int RowCount(std::size_t piece) const;
    int VisibleRows() const;
    void ScrollRows(int rows);
    void ScrollToEnd();
    void SyncScrollBar();
    Position PositionAt(QPoint point) const;
    bool HasSelection() const;
    bool IsEditKey(const QKeyEvent& event) const;

    std::string bytes_;
    std::vector<std::size_t> starts_{0}; // the byte where each piece starts
    bool complete_ = true;               // the whole text is indexed
    QTimer indexing_;                    // indexes the rest of a large text in slices
    std::size_t topPiece_ = 0;
    int topRow_ = 0;
    Position anchor_;
    Position cursor_;
    bool syncing_ = false;
};
