#include "TMemo.h"

#include "DecodedOutput.h"
#include "LazyTextView.h"
#include "OutputCapture.h"
#include "TextSnapshot.h"
#include "WindowLook.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

QString Decoded(const std::string& bytes, std::size_t from, std::size_t to) {
    // Bytes that are not UTF-8 show as replacement characters; nothing is dropped.
    return QString::fromUtf8(bytes.data() + from, static_cast<qsizetype>(to - from));
}

} // namespace

QString EditorText(const QPlainTextEdit& box) {
    // The raw text keeps no-break spaces, which toPlainText would turn into blanks;
    // only the document's own separators become line breaks.
    QString text = box.document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // Text put into the editor by other means ends the lazy view's showing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { LeaveLazy(); });
}

TMemo::~TMemo() = default;

QString TMemo::Text() const {
    if (!lazy_)
        return EditorText(*this);
    if (!view_->Capture() && !view_->Edited())
        return Decoded(view_->Bytes(), 0, view_->Bytes().size());
    const std::string bytes = view_->ReadAll();
    return Decoded(bytes, 0, bytes.size());
}

bool TMemo::EditorHolds(const std::string& text) const {
    // The editor's length is known without reading its text back, and every UTF-16
    // unit of a decoded text comes from one to four bytes.
    const qsizetype length = document()->characterCount() - 1;
    const auto size = static_cast<qsizetype>(text.size());
    if (length > size || length * 4 < size)
        return false;
    const QString shown = Decoded(text, 0, text.size());
    return shown.size() == length && shown == EditorText(*this);
}

bool TMemo::Holds(const std::string& text) const {
    return lazy_ ? view_->Holds(text) : EditorHolds(text);
}

bool TMemo::ReplaceText(std::string&& text) {
    if (Holds(text))
        return false;
    if (text.size() > kLazyThreshold) {
        ShowLazy(std::move(text));
    } else {
        LeaveLazy();
        setPlainText(Decoded(text, 0, text.size()));
    }
    return true;
}

void TMemo::BeginLive(std::shared_ptr<OutputCapture> capture) {
    live_.Begin(std::move(capture));
}

void TMemo::LiveUpdate() {
    if (!decodedLive_.empty()) {
        DecodedUpdate();
        return;
    }
    switch (live_.Update()) {
    case LiveOutputs::Step::None:
        break;
    case LiveOutputs::Step::Grow:
        view_->Grow();
        break;
    case LiveOutputs::Step::Show:
        // A box that starts showing an output follows it.
        ShowCapture(live_.Current(), true);
        view_->ShowLast();
        break;
    }
}

void TMemo::EndLive() {
    if (!decodedLive_.empty()) {
        EndDecoded();
        return;
    }
    if (!live_.IsLive())
        return;
    const LiveOutputs::Ended ended = live_.End();
    const std::shared_ptr<OutputCapture>& capture = ended.Capture;
    const bool shown = ended.Shown;
    if (capture->Size() <= kLazyThreshold) {
        std::string text = capture->Text();
        if (shown)
            HandOverToEditor(text);
        else
            ReplaceText(std::move(text));
        return;
    }
    // Too large for the editor at once: the view goes on showing the capture, now
    // editable, in memory or in its file alike.
    if (shown) {
        view_->Grow();
        view_->SetReadOnly(false);
    } else if (!(lazy_ && view_->Holds(*capture))) {
        ShowCapture(capture, false);
    }
}

void TMemo::BeginDecoded(std::shared_ptr<DecodedOutput> output) {
    decodedLive_.push_back(LiveDecoded{std::move(output), false});
}

// A box keeps its previous text until the output first has text (its unfinished line
// counts: a progress line shows at once); then the view shows it, and follows it.
void TMemo::DecodedUpdate() {
    LiveDecoded& innermost = decodedLive_.back();
    if (innermost.Shown) {
        view_->Grow();
    } else if (innermost.Output->Size() > 0) {
        ShowDecoded(innermost.Output, true);
        view_->ShowLast();
        innermost.Shown = true;
    }
}

// The output is wholly decoded: small and without colours it goes into the editor, else
// the view goes on showing it, now editable.
void TMemo::EndDecoded() {
    const LiveDecoded ended = decodedLive_.back();
    decodedLive_.pop_back();
    if (!decodedLive_.empty())
        decodedLive_.back().Shown = false;
    const DecodedOutput& output = *ended.Output;
    if (output.Size() <= kLazyThreshold && !output.HasStyles()) {
        std::string text = output.Text();
        if (ended.Shown) {
            HandOverToEditor(text);
            return;
        }
        // The same text drawn in colours is not what the box is to hold now.
        if (lazy_ && view_->Text().HasStyles())
            LeaveLazy();
        ReplaceText(std::move(text));
        return;
    }
    if (ended.Shown) {
        view_->Grow();
        view_->SetReadOnly(false);
    } else if (!(lazy_ && view_->DecodedShown() == ended.Output && !view_->Edited())) {
        ShowDecoded(ended.Output, false);
    }
}

// The live view's text goes into the editor, which shows the same place: the end for a
// box that followed the output, else the line at the top.
void TMemo::HandOverToEditor(const std::string& text) {
    const bool following = view_->Follows();
    const std::size_t top = std::min(view_->TopStart(), text.size());
    const auto line =
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(top), '\n');
    LeaveLazy();
    setPlainText(Decoded(text, 0, text.size()));
    // The cursor goes to the end, then (moving up) to the top line's start: the editor
    // scrolls so that the cursor's line is on the screen, at its top when coming from below.
    moveCursor(QTextCursor::End);
    if (!following)
        setTextCursor(QTextCursor(document()->findBlockByNumber(static_cast<int>(line))));
}

TLazyTextView* TMemo::PrepareView() {
    if (!view_) {
        view_ = new TLazyTextView(this);
        view_->setObjectName(objectName() + QStringLiteral("View"));
        // Screen readers name the view as the box it stands in for.
        view_->setAccessibleName(accessibleName());
        view_->setFrameStyle(frameStyle());
        StyleTextBox(view_);
        view_->hide();
        connect(view_, &TLazyTextView::Changed, this, &TMemo::ViewChanged);
        // Tab moves from the view to what follows the box.
        QWidget::setTabOrder(this, view_);
        view_->SetCopyQuestion(copyQuestion_);
        connect(view_, &TLazyTextView::ContextMenuAt, this, &TMemo::ContextMenuAt);
        view_->SetLinkFinder(linkFinder_);
        connect(view_, &TLazyTextView::OpenLinkRequested, this, &TMemo::OpenLinkRequested);
    }
    return view_;
}

// Lays the view, which holds its text by now, over the editor. The editor was emptied
// first: emptying it later would end the showing.
void TMemo::RevealView(bool hadFocus) {
    lazy_ = true;
    view_->setGeometry(rect());
    view_->show();
    view_->raise();
    setFocusProxy(view_);
    if (hadFocus)
        view_->setFocus();
}

void TMemo::ShowLazy(std::string&& text) {
    HideLive();
    PrepareView();
    const bool hadFocus = hasFocus() || view_->hasFocus();
    if (!lazy_ && !document()->isEmpty())
        setPlainText(QString());
    view_->SetBytes(std::move(text));
    view_->SetReadOnly(false);
    RevealView(hadFocus);
}

void TMemo::ShowCapture(std::shared_ptr<OutputCapture> capture, bool readOnly) {
    PrepareView();
    const bool hadFocus = hasFocus() || view_->hasFocus();
    if (!lazy_ && !document()->isEmpty())
        setPlainText(QString());
    view_->SetCapture(std::move(capture));
    view_->SetReadOnly(readOnly);
    RevealView(hadFocus);
}

void TMemo::ShowDecoded(std::shared_ptr<DecodedOutput> output, bool readOnly) {
    PrepareView();
    const bool hadFocus = hasFocus() || view_->hasFocus();
    if (!lazy_ && !document()->isEmpty())
        setPlainText(QString());
    view_->SetDecoded(std::move(output));
    view_->SetReadOnly(readOnly);
    RevealView(hadFocus);
}

// Whatever showed live shows again from its start at the next update.
void TMemo::HideLive() {
    live_.Hidden();
    if (!decodedLive_.empty())
        decodedLive_.back().Shown = false;
}

void TMemo::LeaveLazy() {
    if (!lazy_)
        return;
    lazy_ = false;
    HideLive();
    const bool hadFocus = view_->hasFocus();
    setFocusProxy(nullptr);
    view_->hide();
    view_->Clear();
    if (hadFocus)
        setFocus();
}

bool TMemo::event(QEvent* event) {
    if (event->type() == QEvent::Resize && view_)
        view_->setGeometry(QRect(QPoint(), static_cast<QResizeEvent*>(event)->size()));
    return QPlainTextEdit::event(event);
}

std::shared_ptr<const TextSnapshot> TMemo::Snapshot() const {
    if (lazy_)
        return view_->Snapshot();
    return std::make_shared<TextSnapshot>(EditorText(*this).toStdString());
}

void TMemo::SetCopyQuestion(std::function<bool(std::size_t)> question) {
    copyQuestion_ = std::move(question);
    if (view_)
        view_->SetCopyQuestion(copyQuestion_);
}

QMenu* TMemo::CreateContextMenu(QWidget* parent) {
    if (lazy_)
        return view_->CreateContextMenu(parent);
    QMenu* menu = createStandardContextMenu();
    menu->setParent(parent, menu->windowFlags());
    return menu;
}

void TMemo::contextMenuEvent(QContextMenuEvent* event) {
    emit ContextMenuAt(event->globalPos());
    event->accept();
}
