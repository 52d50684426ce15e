#pragma once
// An output box: a QPlainTextEdit that shows a large text (above kLazyThreshold bytes)
// through a read-only TLazyTextView laid over it, so that showing it costs a line index
// instead of a text document. The first attempt to edit turns the box into the editor
// holding the whole text, with the attempted edit applied.
#include <QPlainTextEdit>

#include <string>

class TLazyTextView;

class TMemo : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit TMemo(QWidget* parent = nullptr);
    ~TMemo() override;

    // Replaces the box's content with the UTF-8 `text`, unless it equals what the box
    // holds (then the box is left untouched). Returns whether the content changed.
    bool ReplaceText(std::string&& text);
    // What the box shows, line breaks as LF.
    QString Text() const;
    // Whether the lazy view shows the text (the editor is then empty and hidden).
    bool IsLazy() const { return lazy_; }
    TLazyTextView* LazyView() const { return view_; }

    static constexpr std::size_t kLazyThreshold = 1 << 20;

  protected:
    bool event(QEvent* event) override;

  private:
    bool EditorHolds(const std::string& text) const;
    void ShowLazy(std::string&& text);
    void LeaveLazy();
    void BecomeEditable(QEvent* edit);

    TLazyTextView* view_ = nullptr;
    bool lazy_ = false;
};

// The text of a QPlainTextEdit exactly as it holds it, line breaks as LF.
QString EditorText(const QPlainTextEdit& box);
