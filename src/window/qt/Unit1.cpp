// The main window on Qt: setting up the controls built from its description, and
// forwarding their events by name to the window logic.
#include "Unit1.h"

#include "ElidingLabel.h"
#include "PanelAccessible.h"
#include "QtDialogs.h"
#include "TMemo.h"
#include "Unit1Layout.h"
#include "WindowLook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSessionManager>
#include <QShortcut>

// Outside any namespace, as Q_INIT_RESOURCE requires; the icon lives in a static library.
static void InitWindowResources() {
    Q_INIT_RESOURCE(velbrask);
}

TForm1::TForm1(std::vector<std::string> arguments, WindowLogicDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent) {
    InitWindowResources();
    InstallFontStandIn();
    if (dialogs == nullptr) {
        ownDialogs_ = std::make_unique<QtDialogs>(this);
        dialogs = ownDialogs_.get();
    }
    dialogs_ = dialogs;
    ui_ = BuildForm1(*this);
    SetUpControls();
    logic_ = std::make_unique<WindowLogic>(std::move(arguments), *this, *dialogs);
    // Connected only now, so nothing runs while the description builds the controls.
    ConnectEvents();
    SetUpFind();
    Raise("Form1", WindowEvent::Create);
}

TForm1::~TForm1() {
    // The application outlives the window: its focus changes must no longer reach it while
    // the window's children go.
    disconnect(focusFollow_);
}

void TForm1::SetUpControls() {
    // The status bar and the menu use the system's fonts, not the window's.
    ui_.StatusBar1->setFont(QApplication::font(ui_.StatusBar1));
    ui_.MainMenu1->setFont(QApplication::font(ui_.MainMenu1));
    ui_.N1->setFont(QApplication::font(ui_.N1));

    // Labels size themselves to their text, from their design position.
    for (QLabel* label : ui_.ClientContent->findChildren<QLabel*>())
        label->adjustSize();

    // The description's 32 x 32 icon, with a larger drawing for larger uses.
    QIcon icon = windowIcon();
    icon.addFile(QStringLiteral(":/velbrask/velbrask-64.png"));
    setWindowIcon(icon);

    // The status bar's one panel: as wide as the bar, its text cut with "…" where the
    // run panel begins.
    statusPanel_ = new ElidingLabel(ui_.StatusBar1);
    statusPanel_->setObjectName(QStringLiteral("StatusPanel0"));
    statusPanel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusPanel_->setTextFormat(Qt::PlainText);
    ui_.StatusBar1->addWidget(statusPanel_, 1);
    NamePanel(*statusPanel_, QString::fromUtf8(kCommandPanelName));
    // A second panel at the right: the running time, then how the last run ended.
    runPanel_ = new QLabel(ui_.StatusBar1);
    runPanel_->setObjectName(QStringLiteral("StatusPanel1"));
    runPanel_->setTextFormat(Qt::PlainText);
    ui_.StatusBar1->addPermanentWidget(runPanel_);
    NamePanel(*runPanel_, QString::fromUtf8(kRunPanelName));

    for (QPlainTextEdit* box :
         std::initializer_list<QPlainTextEdit*>{ui_.Memo1, ui_.Memo2, ui_.Memo3}) {
        StyleTextBox(box);
        box->document()->setDocumentMargin(kTextBoxMargin);
    }

    stopKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stopKey_->setEnabled(false);

    // The described client area lies below the menu bar; a larger window gives its room
    // to the fields and text boxes.
    LetContentGrow(*ui_.ClientArea);
    resize(kDesignClientWidth, kDesignClientHeight + ui_.MainMenu1->sizeHint().height());
    PlaceOnScreen(this);
}

// Each control's raw event goes to the logic by the control's name; the window's wiring
// decides what it calls.
void TForm1::ConnectEvents() {
    for (const ControlDescription& description : MainWindowControls()) {
        const char* name = description.Name;
        auto* control = findChild<QWidget*>(QString::fromUtf8(name));
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            connect(edit, &QLineEdit::textChanged, this,
                    [this, name] { Raise(name, WindowEvent::Change); });
        if (auto* group = qobject_cast<TRadioGroup*>(control))
            connect(group, &TRadioGroup::Click, this,
                    [this, name] { Raise(name, WindowEvent::Click); });
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            connect(button, &QAbstractButton::clicked, this,
                    [this, name] { Raise(name, WindowEvent::Click); });
            if (qobject_cast<QPushButton*>(button))
                button->installEventFilter(this);
        }
    }
    // Esc presses 停止.
    connect(stopKey_, &QShortcut::activated, this,
            [this] { Raise("Button11", WindowEvent::Click); });
    for (const MenuItemDescription* item : MainWindowMenuItems()) {
        if (item->Submenu)
            continue;
        const char* name = item->Name;
        connect(findChild<QAction*>(QString::fromUtf8(name)), &QAction::triggered, this,
                [this, name] { Raise(name, WindowEvent::Click); });
    }

    ConnectMenuOpening();
    ui_.StatusBar1->installEventFilter(this);
    statusPanel_->installEventFilter(this);
    ConnectBoxCommands();
    ConnectFieldHistory();
}

bool TForm1::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    // The logic places the focus at the first activation only.
    if (event->type() == QEvent::WindowActivate)
        Raise("Form1", WindowEvent::Activate);
    return handled;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (logic_->CloseRequested())
        event->accept();
    else
        event->ignore();
}

QMetaObject::Connection TForm1::ConnectSessionEndQuery() {
#if QT_CONFIG(sessionmanager)
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr)
        return {};
    return connect(application, &QGuiApplication::commitDataRequest, this,
                   [this](QSessionManager& manager) {
                       if (!manager.allowsInteraction())
                           return;
                       // A refusal is handed back with the interaction still open, so
                       // the session manager learns that the end was cancelled.
                       if (logic_->SessionEndRequested())
                           manager.release();
                       else
                           manager.cancel();
                   });
#else
    return {};
#endif
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == ui_.StatusBar1 || watched == statusPanel_)) {
        Raise("StatusBar1", WindowEvent::DoubleClick);
        return true;
    }
    // A focused button is pressed by Enter as well as by the space bar, unless Shift,
    // Ctrl or Alt is held.
    if (event->type() == QEvent::KeyPress) {
        auto* button = qobject_cast<QPushButton*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (!(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
                button->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
