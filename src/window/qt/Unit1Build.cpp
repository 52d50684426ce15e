// Building the Qt main window from its description: the controls in tab order inside the
// scrolled client area, with their places at 96 dpi, captions, fonts and tips; the menu;
// the status bar.
#include "Form1Widgets.h"

#include "CaptionFit.h"
#include "ContentGrowth.h"
#include "RadioGroup.h"
#include "TMemo.h"
#include "Translate.h"
#include "WindowDescription.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QKeySequence>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>

#include <limits>
#include <map>
#include <stdexcept>
#include <string>

namespace {

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// The described face, weight and height over what the widget has from its parent.
void ApplyFont(QWidget& widget, const FontStyle& style) {
    // Starts from the font the widget inherits, so whatever the style leaves unset stays as the
    // parent gives it. The height is kept negated in the description, so a Height of -12 becomes a
    // 12-pixel font.
    QFont font = widget.font();
    font.setFamilies({Text(kWindowFontFace)});
    font.setBold(style.Bold);
    font.setPixelSize(-style.Height);
    widget.setFont(font);
    if (style.Black) {
        // Only the Active and Inactive groups are set to black, so a disabled control still draws
        // its text in the palette's disabled colour.
        QPalette palette = widget.palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::WindowText, Qt::black);
        widget.setPalette(palette);
    }
}

void SetUpTextBox(QPlainTextEdit& box, const char* text) {
    // Both scroll bars stay visible even when nothing overflows. Tab moves the focus to the next
    // control instead of typing a tab into the box. An empty described text leaves the box empty,
    // because the replace is skipped.
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setTabChangesFocus(true);
    box.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Line breaks are LF in a Qt box.
    if (*text != '\0')
        box.setPlainText(Text(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QWidget* MakeControl(const ControlDescription& description, QWidget* parent) {
    switch (description.Kind) {
    case ControlKind::GroupBox:
        return new QGroupBox(Text(description.Text), parent);
    case ControlKind::Label:
        return new QLabel(Text(description.Text), parent);
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        // QLineEdit cuts its text at 32767 characters by default. Raising the limit to the int
        // maximum lets a long loaded field value come in whole.
        edit->setMaxLength(std::numeric_limits<int>::max());
        return edit;
    }
    case ControlKind::Memo: {
        // The input box is a plain editor; the output boxes show a run's capture.
        QPlainTextEdit* box = std::string(description.Name) == "Memo1"
                                  ? new QPlainTextEdit(parent)
                                  : static_cast<QPlainTextEdit*>(new TMemo(parent));
        SetUpTextBox(*box, description.Text);
        return box;
    }
    case ControlKind::Button:
        return new QPushButton(Text(description.Text), parent);
    case ControlKind::CheckBox:
        return new QCheckBox(Text(description.Text), parent);
    case ControlKind::RadioGroup: {
        auto* group = new TRadioGroup(parent);
        group->setTitle(Text(description.Text));
        // A radio group always gets exactly two items, from Items[0] and Items[1]. Each item is
        // named as the group plus "Item" and its index, e.g. RadioGroup2Item1, which are the names
        // TakeWidgets looks up. Item 0 is the one checked at first.
        for (int index = 0; index < 2; ++index) {
            const RadioItemDescription& itemDescription = description.Items[index];
            auto* item = new QRadioButton(Text(itemDescription.Text), group);
            item->setObjectName(QStringLiteral("%1Item%2").arg(Text(description.Name)).arg(index));
            item->setChecked(index == 0);
            if (itemDescription.Tip)
                item->setToolTip(Text(itemDescription.Tip));
        }
        group->CollectItems();
        return group;
    }
    }
    return nullptr;
}

// The controls that take the focus, each radio group by its items, in the table's order.
QList<QWidget*> TabStops(const std::vector<QWidget*>& controls) {
    // Each item of a radio group is a stop of its own, in child order; the group itself never is.
    // Group boxes and labels are left out because they take no keyboard focus.
    QList<QWidget*> stops;
    for (QWidget* control : controls) {
        if (qobject_cast<TRadioGroup*>(control)) {
            for (QRadioButton* item :
                 control->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                stops.push_back(item);
        } else if (!qobject_cast<QGroupBox*>(control) && !qobject_cast<QLabel*>(control)) {
            stops.push_back(control);
        }
    }
    return stops;
}

template <typename Widget> void Take(QObject& window, Widget*& member, const char* name) {
    // findChild searches every descendant, so controls inside group boxes and the menu bar are
    // found too. A missing name throws std::logic_error with that name, and the error propagates
    // out of BuildForm1.
    member = window.findChild<Widget*>(Text(name));
    if (!member)
        throw std::logic_error(std::string("the window has no ") + name);
}

void TakeWidgets(QMainWindow& window, Form1Widgets& w) {
// The macro passes the member's own spelling as the object name. So each Form1Widgets field must
// match a name given here in BuildForm1, BuildMenu or MakeControl; for example, w.Edit3 is the
// child named "Edit3".
#define VELBRASK_TAKE(member) Take(window, w.member, #member)
    VELBRASK_TAKE(ClientArea);
    VELBRASK_TAKE(ClientContent);
    VELBRASK_TAKE(GroupBox1);
    VELBRASK_TAKE(GroupBox2);
    VELBRASK_TAKE(GroupBox3);
    VELBRASK_TAKE(GroupBox4);
    VELBRASK_TAKE(Label1);
    VELBRASK_TAKE(Label2);
    VELBRASK_TAKE(Label3);
    VELBRASK_TAKE(Label4);
    VELBRASK_TAKE(Label5);
    VELBRASK_TAKE(Label6);
    VELBRASK_TAKE(Label7);
    VELBRASK_TAKE(Label8);
    VELBRASK_TAKE(Label9);
    VELBRASK_TAKE(Edit1);
    VELBRASK_TAKE(Edit2);
    VELBRASK_TAKE(Edit3);
    VELBRASK_TAKE(Edit4);
    VELBRASK_TAKE(Edit5);
    VELBRASK_TAKE(Edit6);
    VELBRASK_TAKE(Memo1);
    VELBRASK_TAKE(Memo2);
    VELBRASK_TAKE(Memo3);
    VELBRASK_TAKE(Button1);
    VELBRASK_TAKE(Button2);
    VELBRASK_TAKE(Button3);
    VELBRASK_TAKE(Button4);
    VELBRASK_TAKE(Button5);
    VELBRASK_TAKE(Button6);
    VELBRASK_TAKE(Button7);
    VELBRASK_TAKE(Button8);
    VELBRASK_TAKE(Button9);
    VELBRASK_TAKE(Button10);
    VELBRASK_TAKE(Button11);
    VELBRASK_TAKE(CheckBox1);
    VELBRASK_TAKE(CheckBox3);
    VELBRASK_TAKE(CheckBox4);
    VELBRASK_TAKE(CheckBox5);
    VELBRASK_TAKE(RadioGroup1);
    VELBRASK_TAKE(RadioGroup2);
    VELBRASK_TAKE(RadioGroup1Item0);
    VELBRASK_TAKE(RadioGroup1Item1);
    VELBRASK_TAKE(RadioGroup2Item0);
    VELBRASK_TAKE(RadioGroup2Item1);
    VELBRASK_TAKE(MainMenu1);
    VELBRASK_TAKE(N1);
    VELBRASK_TAKE(Help1);
    VELBRASK_TAKE(About1);
    VELBRASK_TAKE(StatusBar1);
#undef VELBRASK_TAKE
}

void BuildMenu(QMainWindow& window) {
    auto* bar = new QMenuBar(&window);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuDescription& description : MainWindowMenus()) {
        auto* menu = new QMenu(Text(description.Text), bar);
        menu->setObjectName(Text(description.Name));
        for (const MenuItemDescription& itemDescription : description.Items) {
            // An item with no name is drawn as a separator line.
            if (itemDescription.Name == nullptr) {
                menu->addSeparator();
                continue;
            }
            // Its items come from the logic (TForm1::SetSubmenuItems).
            if (itemDescription.Submenu) {
                menu->addMenu(Text(itemDescription.Text))
                    ->setObjectName(Text(itemDescription.Name));
                continue;
            }
            // A caption "text\tKey" names the item's shortcut after the tab.
            const QStringList pieces = Text(itemDescription.Text).split(QLatin1Char('\t'));
            // A caption "Save\tCtrl+S" gives the text "Save" and the shortcut Ctrl+S, and a
            // caption without a tab gives no shortcut. The action's parent is the window, not the
            // menu, so window.findChild<QAction*> by name (as SetMenuChecked does) reaches it.
            auto* item = new QAction(pieces.front(), &window);
            if (pieces.size() > 1)
                item->setShortcut(QKeySequence(pieces.back()));
            item->setObjectName(Text(itemDescription.Name));
            item->setCheckable(itemDescription.Check);
            menu->addAction(item);
        }
        // Menus appear on the bar in the order MainWindowMenus lists them.
        bar->addAction(menu->menuAction());
    }
    window.setMenuBar(bar);
}

} // namespace

Form1Widgets BuildForm1(QMainWindow& window) {
    // "Form1" is the name under which the window's own events are raised, as the timer's
    // Raise("Form1", ...) does.
    window.setObjectName(QStringLiteral("Form1"));
    window.setWindowTitle(Text(MainWindowCaption()));
    window.setWindowIcon(QIcon(QStringLiteral(":/velbrask/velbrask.png")));
    ApplyFont(window, kWindowFont);

    auto* area = new QScrollArea(&window);
    area->setObjectName(QStringLiteral("ClientArea"));
    area->setFocusPolicy(Qt::NoFocus);
    area->setFrameShape(QFrame::NoFrame);
    // With resizing off, the content keeps its design size of kDesignContentWidth by
    // kDesignContentHeight. The area scrolls when the window is smaller instead of squeezing the
    // controls.
    area->setWidgetResizable(false);
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("ClientContent"));
    content->setGeometry(0, 0, kDesignContentWidth, kDesignContentHeight);

    std::map<std::string, QWidget*> groups;
    std::vector<QWidget*> controls;
    for (const ControlDescription& description : MainWindowControls()) {
        // A control in a group is made inside that group's box, and its place is relative to the
        // box. groups.at throws std::out_of_range unless the group was described earlier in the
        // table, so a group must come before its members.
        QWidget* parent = description.Group ? groups.at(description.Group) : content;
        QWidget* control = MakeControl(description, parent);
        control->setObjectName(Text(description.Name));
        control->setGeometry(description.Left, description.Top, description.Width,
                             description.Height);
        ApplyFont(*control, description.Font);
        // The described places are made for the Japanese captions.
        if (CurrentLanguage() != UiLanguage::Japanese)
            WidenToFitCaption(*control);
        if (description.Tip)
            control->setToolTip(Text(description.Tip));
        control->setEnabled(description.Enabled);
        // Buttons and check boxes take the focus both by Tab and by a click.
        if (qobject_cast<QAbstractButton*>(control))
            control->setFocusPolicy(Qt::StrongFocus);
        if (description.Kind == ControlKind::GroupBox)
            groups[description.Name] = control;
        // A label reads as its caption; what it names takes its caption as its name.
        if (description.Kind != ControlKind::Label)
            control->setAccessibleName(Text(AccessibleName(description).c_str()));
        controls.push_back(control);
    }
    // A label's mnemonic, where a caption has one, moves the focus to the field it names.
    for (const ControlDescription& description : MainWindowControls()) {
        // This is a second pass, so a label may name a field that is described after it. If the
        // label or the field is not found, the label simply gets no buddy.
        if (!description.Names)
            continue;
        auto* label = content->findChild<QLabel*>(Text(description.Name));
        auto* field = content->findChild<QWidget*>(Text(description.Names));
        if (label && field)
            label->setBuddy(field);
    }
    area->setWidget(content);
    window.setCentralWidget(area);

    BuildMenu(window);

    auto* status = new QStatusBar(&window);
    status->setObjectName(QStringLiteral("StatusBar1"));
    // The status bar's height is fixed to the design value; only the size grip in its corner lets
    // the user resize the window from there.
    status->setFixedHeight(kDesignStatusBarHeight);
    status->setSizeGripEnabled(true);
    window.setStatusBar(status);

    // Consecutive stops are chained in pairs: for stops A, B, C the order is set A to B, then B to
    // C. A list of zero or one stop sets nothing.
    const QList<QWidget*> stops = TabStops(controls);
    for (qsizetype stop = 1; stop < stops.size(); ++stop)
        QWidget::setTabOrder(stops[stop - 1], stops[stop]);

    Form1Widgets widgets;
    // TakeWidgets runs last, after the scroll area, the menu bar and the status bar exist, because
    // it looks up ClientArea, MainMenu1 and StatusBar1 as well.
    TakeWidgets(window, widgets);
    return widgets;
}
