#pragma once
// An output box: a QPlainTextEdit that shows a large text (above kLazyThreshold bytes)
// through a TLazyTextView laid over it, so that showing it costs a sparse index instead of
// a text document. The view is also the large text's editor: edits are kept as pieces
// over its bytes, so the first edit costs no more than showing did.
//
// While a job runs, the box shows its output as it grows (BeginLive for a capture,
// BeginDecoded for a stream decoded as it arrives; LiveUpdate, EndLive), read-only until
// it is finished; a capture spilled to its temporary file is edited the same way, over
// the file. A finished output goes into the editor when it is small and has no colours
// (the editor draws none), else it stays in the view.
#include <QPlainTextEdit>

#include "LineLinks.h"
#include "LiveOutputs.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class DecodedOutput;
class OutputCapture;
class QMenu;
class QTextBlock;
class TLazyTextView;
class TextSnapshot;

class TMemo : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit TMemo(QWidget* parent = nullptr);
    ~TMemo() override;

    // Replaces the box's content with the UTF-8 `text`, unless it equals what the box
    // holds (then the box is left untouched). Returns whether the content changed. A
    // live showing goes on with the next LiveUpdate.
    bool ReplaceText(std::string&& text);
    // What the box shows, edits included, line breaks as LF.
    QString Text() const;

    // From now on the box shows `capture`; it keeps its previous text until the capture
    // first has bytes. A run started while another one shows (a nested Execute) shows
    // its own capture until its EndLive; then the other one's shows again.
    void BeginLive(std::shared_ptr<OutputCapture> capture);
    // Shows what arrived since the last call. A box showing the end of the output follows
    // it; one scrolled up stays where it is. Cheap when nothing arrived.
    void LiveUpdate();
    // The capture is finished: the box holds exactly its text, in the editor when it is
    // small, else in the view over the capture. Left untouched when it already held that
    // text and nothing was shown live.
    void EndLive();
    // As BeginLive, for a stream decoded as it arrives (DecodedOutput.h): the box shows
    // its text so far, the unfinished last line as it now stands, in its colours.
    void BeginDecoded(std::shared_ptr<DecodedOutput> output);
    bool IsLive() const { return live_.IsLive() || !decodedLive_.empty(); }

    // Whether the lazy view shows and edits the text (the editor is then empty and hidden).
    bool IsLazy() const { return lazy_; }
    TLazyTextView* LazyView() const { return view_; }

    static constexpr std::size_t kLazyThreshold = 1 << 20;

    // The box's text as it holds it now, for a save in the background.
    std::shared_ptr<const TextSnapshot> Snapshot() const;
    // Asked before the large-text view copies that many bytes to the clipboard.
    void SetCopyQuestion(std::function<bool(std::size_t)> question);
    // A new context menu with the editing commands of what shows the text now.
    QMenu* CreateContextMenu(QWidget* parent);

    // Links in the box (TMemoLinks.cpp): where the links of a line are, in the editor and
    // in the large-text view alike; drawn underlined in the link colour, the pointing hand
    // while Ctrl is held over one, Ctrl+click or Ctrl+Enter raise OpenLinkRequested.
    void SetLinkFinder(LineLinks finder);
    // The byte of the box's text under the point `global` when a link is drawn there.
    std::optional<std::size_t> LinkByteAt(QPoint global) const;
    // The line of the box's text that holds the byte `offset`, and where it starts.
    bool LineAt(std::size_t offset, std::string& line, std::size_t& lineStart) const;

  signals:
    // The lazy view's text was replaced or edited (the editor's changes are textChanged).
    void ViewChanged();
    // The user asked for the context menu, at that place on the screen.
    void ContextMenuAt(QPoint global);
    // The user asked to open the link that holds the byte `byte` of the box's text.
    void OpenLinkRequested(std::size_t byte);

  protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    bool EditorHolds(const std::string& text) const;
    bool Holds(const std::string& text) const;
    TLazyTextView* PrepareView();
    void RevealView(bool hadFocus);
    void ShowLazy(std::string&& text);
    void ShowCapture(std::shared_ptr<OutputCapture> capture, bool readOnly);
    void ShowDecoded(std::shared_ptr<DecodedOutput> output, bool readOnly);
    void DecodedUpdate();
    void EndDecoded();
    void HideLive();
    void HandOverToEditor(const std::string& text);
    void LeaveLazy();
    std::vector<LinkSpan> BlockLinks(const QTextBlock& block) const;
    std::optional<std::size_t> EditorLinkAt(QPoint point) const;
    std::size_t BlockStartByte(const QTextBlock& block) const;
    bool OpenLinkAtCaret();
    void ShowLinkCursor(QPoint point, Qt::KeyboardModifiers modifiers);

    TLazyTextView* view_ = nullptr;
    bool lazy_ = false;
    LiveOutputs live_;
    // The decoded outputs shown live, the innermost last, each with whether the box shows
    // it now (nested runs as LiveOutputs has them).
    struct LiveDecoded {
        std::shared_ptr<DecodedOutput> Output;
        bool Shown = false;
    };
    std::vector<LiveDecoded> decodedLive_;
    std::function<bool(std::size_t)> copyQuestion_;
    LineLinks linkFinder_;
};

// The text of a QPlainTextEdit exactly as it holds it, line breaks as LF.
QString EditorText(const QPlainTextEdit& box);
