/*
 * Builds the find bar from FindBar()'s control descriptions and lays it as a sibling over the top
 * of whichever scroll area Serve hands it. It stays in place by filtering that area's move and
 * resize events. Each control's text change or click goes out through raise_ under the control's
 * described name. The same filter on the controls turns the bar's keys into those clicks before
 * the window's shortcuts see them, and SetTopMargin pushes the area's text down by the bar's
 * height, which Serve undoes for the area it leaves.
 */
#include "FindBar.h"

#include "ElidingLabel.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A null text becomes an empty QString.
QString Text(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

// Unknown kinds still get a plain widget, so every description has a named child for Place to
// find.
QWidget* MakeBarControl(const ControlDescription& description, QWidget* parent) {
    switch (description.Kind) {
    case ControlKind::Edit:
        return new QLineEdit(parent);
    case ControlKind::Button: {
        auto* button = new QPushButton(Text(description.Text), parent);
        // Not auto-default, so Enter on a focused button is left to Key.
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(Text(description.Text), parent);
    case ControlKind::Label: {
        auto* label = new ElidingLabel(parent);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    default:
        return new QWidget(parent);
    }
}

// A protected setter reached through a derived class, for any scroll area.
class MarginSetter : public QAbstractScrollArea {
  public:
    // setViewportMargins is protected; naming it through this derived class is allowed, and the
    // resulting member pointer then applies to any QAbstractScrollArea. The cast picks the
    // four-int overload.
    static void SetTop(QAbstractScrollArea& area, int top) {
        const auto set = static_cast<void (QAbstractScrollArea::*)(int, int, int, int)>(
            &MarginSetter::setViewportMargins);
        (area.*set)(0, top, 0, 0);
    }
};

} // namespace

void SetTopMargin(QAbstractScrollArea& area, int top) {
    MarginSetter::SetTop(area, top);
}

TFindBar::TFindBar(Raise raise, QWidget* parent) : QFrame(parent), raise_(std::move(raise)) {
    setObjectName(Text(FindBar().Name));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    for (const ControlDescription& description : FindBar().Controls) {
        QWidget* control = MakeBarControl(description, this);
        control->setObjectName(Text(description.Name));
        control->setGeometry(description.Left, description.Top, description.Width,
                             description.Height);
        QFont font = control->font();
        font.setBold(description.Font.Bold);
        // The description's height is negated: a height of -12 gives a 12-pixel font.
        font.setPixelSize(-description.Font.Height);
        control->setFont(font);
        if (description.Tip)
            control->setToolTip(Text(description.Tip));
        control->installEventFilter(this);
        const char* name = description.Name;
        // The last edit and the last label described become the pattern and the status line.
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            pattern_ = edit;
            connect(edit, &QLineEdit::textChanged, this,
                    [this, name] { raise_(name, WindowEvent::Change); });
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            connect(button, &QAbstractButton::clicked, this,
                    [this, name] { raise_(name, WindowEvent::Click); });
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            status_ = label;
        }
    }
    // Hidden until Serve gives it a box.
    hide();
}

void TFindBar::Serve(QAbstractScrollArea* box) {
    if (box_ == box)
        return;
    // The box left behind loses the filter and gets its whole height back.
    if (box_) {
        box_->removeEventFilter(this);
        SetTopMargin(*box_, 0);
    }
    box_ = box;
    if (!box_) {
        hide();
        return;
    }
    // As the box's sibling, the bar shares its parent's coordinates, which Place relies on.
    // setParent hides a widget, hence show() after it, and raise() puts the bar above the box.
    setParent(box_->parentWidget());
    box_->installEventFilter(this);
    SetTopMargin(*box_, Height());
    Place();
    show();
    raise();
}

// Over the box's top, inside its frame; the count takes what the box has beyond the
// described width, and what follows it moves along.
void TFindBar::Place() {
    const int frame = box_->frameWidth();
    const QRect box = box_->geometry();
    setGeometry(box.left() + frame, box.top() + frame, box.width() - 2 * frame, Height());
    const FindBarDescription& bar = FindBar();
    // Example: a bar 800 wide over a design width of 600 gives extra 200, so the stretching
    // control grows by 200 and each control after it moves right by 200. A narrower bar gives a
    // negative extra, which shrinks them and moves them left, with width kept at zero or more.
    const int extra = width() - bar.DesignWidth;
    bool after = false;
    for (const ControlDescription& description : bar.Controls) {
        auto* control = findChild<QWidget*>(Text(description.Name), Qt::FindDirectChildrenOnly);
        const bool stretches = std::string(description.Name) == bar.Stretch;
        const int width = description.Width + (stretches ? extra : 0);
        control->setGeometry(description.Left + (after ? extra : 0), description.Top,
                             std::max(width, 0), description.Height);
        // Set after placing, so the stretching control itself keeps its described left.
        after = after || stretches;
    }
}

void TFindBar::SetStatus(const QString& text, bool error) {
    status_->setText(text);
    QPalette colours = status_->palette();
    // Without error the bar's own text colour comes back, clearing an earlier red.
    colours.setColor(QPalette::WindowText,
                     error ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    status_->setPalette(colours);
}

bool TFindBar::Key(QObject* watched, const QKeyEvent& key) {
    const bool shift = key.modifiers() & Qt::ShiftModifier;
    switch (key.key()) {
    case Qt::Key_Escape:
        raise_("Button14", WindowEvent::Click);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button of the bar is pressed by Enter, as the window's are.
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
            button->click();
            return true;
        }
        [[fallthrough]];
    case Qt::Key_F3:
        // Shift gives "Button12", otherwise "Button13".
        raise_(shift ? "Button12" : "Button13", WindowEvent::Click);
        return true;
    case Qt::Key_F:
        if (key.modifiers() != Qt::ControlModifier)
            return false;
        pattern_->setFocus();
        pattern_->selectAll();
        return true;
    default:
        return false;
    }
}

bool TFindBar::eventFilter(QObject* watched, QEvent* event) {
    // Events of the served box only re-place the bar and are never consumed, so the box still gets
    // them; keys typed in the box are not the bar's.
    if (watched == box_) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            Place();
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The bar's keys go before the window's shortcuts (Esc stops a job elsewhere).
        const bool ours = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return ||
                          key->key() == Qt::Key_Enter || key->key() == Qt::Key_F3 ||
                          (key->key() == Qt::Key_F && key->modifiers() == Qt::ControlModifier);
        if (!ours)
            return false;
        // Accepting the override makes Qt deliver the key as a KeyPress to the focused control
        // instead of firing a window shortcut; that KeyPress then reaches Key.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        return Key(watched, *key);
    }
    return false;
}
