// The find bar on the Qt window: the bar over the box it serves, the boxes' Ctrl+F and F3
// and their changes raised to the logic, the logic's ticks on a 0 ms timer, the matches
// highlighted (extra selections in an editor, the highlighter of a large view) and the
// filtered lines in a read-only view laid over the box.
#include "Unit1.h"

#include "FindBar.h"
#include "LazyTextView.h"
#include "OutputFind.h"
#include "TMemo.h"
#include "Utf8Units.h"
#include "WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTimer>

#include <functional>

namespace {

// The boxes SetUpFind walks. Each must be a name TextBox maps to a box, since the loop uses the
// box it gets without a check.
const char* const kTextBoxes[] = {"Memo1", "Memo2", "Memo3"};

// Null for a null box or for any box that is not a TMemo, so each caller tests the result.
TMemo* AsMemo(QPlainTextEdit* box) {
    return qobject_cast<TMemo*>(box);
}

// Null for a plain editor, a null box, or a memo whose large view exists but is not the one shown.
// ShowFindBar uses LazyView directly, so it also reaches a view that is hidden.
TLazyTextView* ShownView(QPlainTextEdit* box) {
    TMemo* memo = AsMemo(box);
    return memo && memo->IsLazy() ? memo->LazyView() : nullptr;
}

// The bytes that the logic's byte offsets count. The text is read anew on each call, so an offset
// only holds for the text as it was when the logic took it.
QByteArray EditorBytes(const QPlainTextEdit& box) {
    return EditorText(box).toUtf8();
}

// Calls `moved` when the watched box moves or changes its size.
class BoxFollower : public QObject {
  public:
    // The follower is deleted with `owner`, here the filter view, so it stops calling `moved` once
    // the view is gone.
    BoxFollower(QWidget* box, QObject* owner, std::function<void()> moved)
        : QObject(owner), moved_(std::move(moved)) {
        box->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            moved_();
        // Never consumes the event, so the box still moves and resizes as usual.
        return false;
    }

  private:
    std::function<void()> moved_;
};

// The UTF-16 place in the editor of a byte of its text.
int UnitOf(const QByteArray& bytes, std::size_t byte) {
    // The count of UTF-16 units before `byte`. For "éa" (3 bytes), byte 2 is unit 1.
    return static_cast<int>(
        UnitsForBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()), byte));
}

} // namespace

// Any other name gives null; the callers below return early on it.
QPlainTextEdit* TForm1::TextBox(const std::string& name) const {
    if (name == "Memo1")
        return ui_.Memo1;
    if (name == "Memo2")
        return ui_.Memo2;
    if (name == "Memo3")
        return ui_.Memo3;
    return nullptr;
}

// filters_ maps a box name to the read-only view laid over that box while a filter is shown.
TLazyTextView* TForm1::FilterView(const std::string& box) const {
    const auto found = filters_.find(box);
    return found == filters_.end() ? nullptr : found->second;
}

void TForm1::SetUpFind() {
    findBar_ =
        new TFindBar([this](const char* control, WindowEvent event) { Raise(control, event); },
                     ui_.Memo1->parentWidget());
    // With an interval of 0 the timer fires on every turn of the event loop, so FindTick runs in
    // small steps between other events until it returns false.
    findTicks_ = new QTimer(this);
    findTicks_->setInterval(0);
    connect(findTicks_, &QTimer::timeout, this, [this] {
        if (!logic_->FindTick())
            findTicks_->stop();
    });
    for (const char* name : kTextBoxes) {
        QPlainTextEdit* box = TextBox(name);
        // Ctrl+F and F3 in the box or any view of it (its large view, its filter).
        const auto key = [this, box](const QKeySequence& sequence, auto action) {
            // The shortcut is parented to the box with the children context, so it fires while the
            // focus is in the box or in a child such as its large view.
            auto* shortcut = new QShortcut(sequence, box);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, this, action);
        };
        key(QKeySequence(Qt::CTRL | Qt::Key_F), [this, name] {
            Raise(name, WindowEvent::Find);
            // Selecting the pattern lets the user type over the old one.
            findBar_->Pattern()->selectAll();
        });
        key(QKeySequence(Qt::Key_F3), [this, box] {
            // F3 and Shift+F3 only act when the bar already serves this box; otherwise the key
            // does nothing.
            if (findBar_->Served() == box)
                Raise("Button13", WindowEvent::Click);
        });
        key(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this, box] {
            if (findBar_->Served() == box)
                Raise("Button12", WindowEvent::Click);
        });
        connect(box, &QPlainTextEdit::textChanged, this,
                [this, name] { Raise(name, WindowEvent::Change); });
        if (TMemo* memo = AsMemo(box))
            connect(memo, &TMemo::ViewChanged, this, [this, name] {
                // A view that came up under the bar starts its text below it too.
                if (findBar_->Served() == TextBox(name) && ShownView(TextBox(name)))
                    SetTopMargin(*ShownView(TextBox(name)), TFindBar::Height());
                // Raised after the margin is set, so the logic searches the new view.
                Raise(name, WindowEvent::Change);
            });
        // The editor is only highlighted in its visible part, so each scroll marks it again. Large
        // views are left out here because they ask their highlighter as they paint.
        connect(box->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, box, name] {
            if (findBar_->Served() == box && !ShownView(box))
                HighlightInEditor(*box, name);
        });
    }
    // A filtered box is read-only: the focus that comes to it goes to its filter.
    focusFollow_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (const auto& [name, view] : filters_) {
            QPlainTextEdit* box = TextBox(name);
            // The `now != view` test leaves focus alone once it is on the view. A filter view is a
            // sibling of its box, not a child, so focus in the view never counts as focus in the
            // box.
            if (now && now != view && (now == box || box->isAncestorOf(now)))
                view->setFocus();
        }
    });
}

std::string TForm1::ControlText(const std::string& name) {
    const auto* edit = findChild<QLineEdit*>(QString::fromStdString(name));
    // Empty when no QLineEdit has that name.
    return edit ? edit->text().toStdString() : std::string();
}

bool TForm1::ControlChecked(const std::string& name) {
    const auto* check = findChild<QCheckBox*>(QString::fromStdString(name));
    return check && check->isChecked();
}

void TForm1::SetControlChecked(const std::string& name, bool checked) {
    // Does nothing when no QCheckBox has that name.
    if (auto* check = findChild<QCheckBox*>(QString::fromStdString(name)))
        check->setChecked(checked);
}

void TForm1::ShowFindBar(const std::string& box) {
    // The previous box loses its extra selections, highlighter and top margin before the bar moves
    // on. A name TextBox does not know serves null and then returns.
    if (QPlainTextEdit* served = qobject_cast<QPlainTextEdit*>(findBar_->Served())) {
        served->setExtraSelections({});
        if (TMemo* memo = AsMemo(served); memo && memo->LazyView()) {
            memo->LazyView()->SetHighlighter(nullptr);
            SetTopMargin(*memo->LazyView(), 0);
        }
    }
    QPlainTextEdit* next = TextBox(box);
    findBar_->Serve(next);
    if (!next)
        return;
    if (TMemo* memo = AsMemo(next); memo && memo->LazyView())
        SetTopMargin(*memo->LazyView(), TFindBar::Height());
}

void TForm1::SetFindStatus(const std::string& text, bool error) {
    findBar_->SetStatus(QString::fromStdString(text), error);
}

const OutputText* TForm1::BoxOutputText(const std::string& box) {
    // Only a shown large view gives its OutputText; an editor gives null.
    const TLazyTextView* view = ShownView(TextBox(box));
    return view ? &view->Text() : nullptr;
}

std::string TForm1::BoxText(const std::string& box) {
    const QPlainTextEdit* shown = TextBox(box);
    return shown ? BoxText(*shown).toStdString() : std::string();
}

std::size_t TForm1::CaretByte(const std::string& box) {
    QPlainTextEdit* shown = TextBox(box);
    if (!shown)
        return 0;
    if (const TLazyTextView* view = ShownView(shown))
        return view->SelectionStartByte();
    // An editor counts its selection start in UTF-16 units, so the text before it is re-encoded.
    // For "aé b" with the selection starting at 2, "aé" is 3 bytes.
    const QString text = EditorText(*shown);
    return static_cast<std::size_t>(
        text.left(shown->textCursor().selectionStart()).toUtf8().size());
}

void TForm1::SelectBytes(const std::string& box, std::size_t start, std::size_t length) {
    QPlainTextEdit* shown = TextBox(box);
    if (!shown)
        return;
    if (TLazyTextView* view = ShownView(shown)) {
        view->SelectBytes(start, length);
        return;
    }
    const QByteArray bytes = EditorBytes(*shown);
    QTextCursor cursor(shown->document());
    cursor.setPosition(UnitOf(bytes, start));
    cursor.setPosition(UnitOf(bytes, start + length), QTextCursor::KeepAnchor);
    shown->setTextCursor(cursor);
    // Highlighted here too, because a selection that is already on screen causes no scroll and so
    // no valueChanged signal.
    shown->ensureCursorVisible();
    HighlightInEditor(*shown, box);
}

void TForm1::RepaintMatches(const std::string& box) {
    QPlainTextEdit* shown = TextBox(box);
    if (!shown)
        return;
    if (TLazyTextView* view = ShownView(shown)) {
        const std::string name = box;
        // The lambda keeps its own copy of the name, since the view calls it long after this call
        // for each byte range it paints.
        view->SetHighlighter([this, name](std::size_t from, std::size_t to) {
            return logic_->FindMatchesIn(name, from, to);
        });
        return;
    }
    HighlightInEditor(*shown, box);
}

// The matches in the editor's visible part as extra selections; the bytes are walked once,
// from one match to the next.
void TForm1::HighlightInEditor(QPlainTextEdit& box, const std::string& name) {
    const QByteArray bytes = EditorBytes(box);
    const auto size = static_cast<std::size_t>(bytes.size());
    const QRect area = box.viewport()->rect();
    // From the start of the first visible block to the end of the last one, its separator
    // included.
    const int first = box.cursorForPosition(area.topLeft()).block().position();
    const QTextBlock last = box.cursorForPosition(area.bottomRight()).block();
    const int end = last.position() + last.length();
    const std::size_t from =
        BytesForUnits(bytes.constData(), size, static_cast<std::size_t>(first));
    const std::size_t to = BytesForUnits(bytes.constData(), size, static_cast<std::size_t>(end));
    QList<QTextEdit::ExtraSelection> marks;
    std::size_t byte = 0;
    int unit = 0;
    // Converts only the stretch since the previous call, so the text is walked once. This only
    // works while the calls come in ascending byte order: matches at bytes 10 and 30 walk 0–10,
    // then 10–30.
    const auto unitAt = [&](std::size_t at) {
        unit += static_cast<int>(UnitsForBytes(bytes.constData() + byte, size - byte, at - byte));
        byte = at;
        return unit;
    };
    for (const TextMatch& match : logic_->FindMatchesIn(name, from, to)) {
        // Drops any match that starts before the walk's position (one that overlaps the last or
        // comes out of order) or runs past the text, because unitAt cannot step backwards.
        if (match.Start < byte || match.Start + match.Length > size)
            continue;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(box.document());
        mark.cursor.setPosition(unitAt(match.Start));
        mark.cursor.setPosition(unitAt(match.Start + match.Length), QTextCursor::KeepAnchor);
        mark.format.setBackground(FindHighlightColour());
        marks.push_back(mark);
    }
    // Replaces every earlier mark; an empty list clears them.
    box.setExtraSelections(marks);
}

// The filter's view covers the box below the bar.
void TForm1::PlaceFilter(const std::string& box) {
    TLazyTextView* view = FilterView(box);
    const QPlainTextEdit* shown = TextBox(box);
    if (!view || !shown)
        return;
    // With a bar of height h and box geometry (0,100,400,200), the view gets (0,100+h,400,200−h).
    const int bar = findBar_->Served() == shown ? TFindBar::Height() : 0;
    const QRect area = shown->geometry();
    view->setGeometry(area.adjusted(0, bar, 0, 0));
}

void TForm1::ShowFilter(const std::string& box, std::shared_ptr<OutputCapture> lines) {
    QPlainTextEdit* shown = TextBox(box);
    if (!shown)
        return;
    TLazyTextView* view = FilterView(box);
    if (!view) {
        // The view is made once per box and reused for later captures. As a sibling of the box,
        // raise() stacks it over the box, and the bar is then raised above the view.
        view = new TLazyTextView(shown->parentWidget());
        view->setObjectName(QString::fromStdString(box) + QStringLiteral("Filter"));
        view->setFrameStyle(shown->frameStyle());
        view->setFont(shown->font());
        StyleTextBox(view);
        view->SetReadOnly(true);
        filters_[box] = view;
        PlaceFilter(box);
        // The box moves and grows with the window.
        new BoxFollower(shown, view, [this, box] { PlaceFilter(box); });
        // Ctrl+F in the filter is the box's.
        auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), view);
        // The view is not the box's child, so the box's own Ctrl+F never reaches it. This shortcut
        // fires only while the view itself has focus.
        find->setContext(Qt::WidgetShortcut);
        connect(find, &QShortcut::activated, this, [this, box] {
            Raise(box.c_str(), WindowEvent::Find);
            findBar_->Pattern()->selectAll();
        });
    }
    // Read before the view is shown, since showing and raising it can move the focus.
    const bool hadFocus = shown->hasFocus() || shown->isAncestorOf(focusWidget());
    view->SetCapture(std::move(lines));
    view->show();
    view->raise();
    findBar_->raise();
    if (hadFocus)
        view->setFocus();
}

void TForm1::FilterGrew(const std::string& box) {
    if (TLazyTextView* view = FilterView(box))
        view->Grow();
}

void TForm1::EndFilter(const std::string& box, std::size_t caret) {
    TLazyTextView* view = FilterView(box);
    if (!view)
        return;
    const bool hadFocus = view->hasFocus();
    // Removed from filters_ first, so the focus follower no longer sends focus to a view that is
    // about to go. deleteLater is used because this may run inside the view's own events.
    filters_.erase(box);
    view->hide();
    view->deleteLater();
    // Puts the caret back at the logic's byte as an empty selection.
    SelectBytes(box, caret, 0);
    if (hadFocus)
        TextBox(box)->setFocus();
}

std::size_t TForm1::FilterCaretByte(const std::string& box) {
    const TLazyTextView* view = FilterView(box);
    if (!view)
        return 0;
    // Where the user clicked, else the line at the top of the view.
    const std::size_t caret = view->SelectionStartByte();
    // A caret at byte 0 counts as none, so a click at the very start also gives the top line.
    return caret > 0 ? caret : view->TopStart();
}

void TForm1::StartFindTicks() {
    // A running timer is left as it is; only FindTick returning false stops it.
    if (!findTicks_->isActive())
        findTicks_->start();
}
