// The main window on Qt: building it from its description and forwarding its events to
// the window logic.
#include "Unit1.h"

#include "ElidingLabel.h"
#include "QtDialogs.h"
#include "TMemo.h"
#include "Unit1Layout.h"
#include "WindowLook.h"
#include "ui_Unit1.h"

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
    : QMainWindow(parent), ui_(std::make_unique<Ui::TForm1>()) {
    InitWindowResources();
    InstallFontStandIn();
    if (dialogs == nullptr) {
        ownDialogs_ = std::make_unique<QtDialogs>(this);
        dialogs = ownDialogs_.get();
    }
    ui_->setupUi(this);
    ApplyDesignFonts();
    SetUpControls();
    logic_ = std::make_unique<WindowLogic>(std::move(arguments), *this, *dialogs);
    // Connected only now, so nothing runs while the description builds the controls.
    ConnectEvents();
    RunGuarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

// The description carries each design font height (negative: pixels) as the dynamic
// property fontHeight, since a .ui font has only point sizes.
void TForm1::ApplyDesignFonts() {
    QList<QWidget*> widgets = findChildren<QWidget*>();
    widgets.prepend(this);
    for (QWidget* widget : widgets) {
        const QVariant height = widget->property("fontHeight");
        if (!height.isValid())
            continue;
        QFont font = widget->font();
        font.setPixelSize(-height.toInt());
        widget->setFont(font);
    }
    // The status bar and the menu use the system's fonts, not the window's.
    ui_->StatusBar1->setFont(QApplication::font(ui_->StatusBar1));
    ui_->MainMenu1->setFont(QApplication::font(ui_->MainMenu1));
    ui_->N1->setFont(QApplication::font(ui_->N1));
}

void TForm1::SetUpControls() {
    // Labels size themselves to their text, from their design position.
    for (QLabel* label : ui_->ClientContent->findChildren<QLabel*>())
        label->adjustSize();

    // The description's 32 x 32 icon, with a larger drawing for larger uses.
    QIcon icon = windowIcon();
    icon.addFile(QStringLiteral(":/velbrask/velbrask-64.png"));
    setWindowIcon(icon);

    ui_->RadioGroup1->CollectItems();
    ui_->RadioGroup2->CollectItems();

    // The status bar's one panel: as wide as the bar, its text cut with "…" where the
    // run panel begins.
    statusPanel_ = new ElidingLabel(ui_->StatusBar1);
    statusPanel_->setObjectName(QStringLiteral("StatusPanel0"));
    statusPanel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusPanel_->setTextFormat(Qt::PlainText);
    ui_->StatusBar1->addWidget(statusPanel_, 1);
    // A second panel at the right: the running time, then how the last run ended.
    runPanel_ = new QLabel(ui_->StatusBar1);
    runPanel_->setObjectName(QStringLiteral("StatusPanel1"));
    runPanel_->setTextFormat(Qt::PlainText);
    ui_->StatusBar1->addPermanentWidget(runPanel_);

    for (QPlainTextEdit* box :
         std::initializer_list<QPlainTextEdit*>{ui_->Memo1, ui_->Memo2, ui_->Memo3}) {
        StyleTextBox(box);
        box->document()->setDocumentMargin(kTextBoxMargin);
    }

    stopKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stopKey_->setEnabled(false);

    // The client area at design is 800 x 556 below the menu bar; a larger window gives
    // its room to the fields and text boxes.
    LetContentGrow(*ui_);
    resize(800, 556 + ui_->MainMenu1->sizeHint().height());
    PlaceOnScreen(this);
}

void TForm1::ConnectEvents() {
    for (QLineEdit* edit : {ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4, ui_->Edit5, ui_->Edit6})
        connect(edit, &QLineEdit::textChanged, this,
                [this] { RunGuarded([this] { Edit1Change(); }); });
    connect(ui_->RadioGroup1, &TRadioGroup::Click, this,
            [this] { RunGuarded([this] { Edit1Change(); }); });

    const std::pair<QPushButton*, void (TForm1::*)()> buttons[] = {
        {ui_->Button1, &TForm1::Button1Click},   {ui_->Button2, &TForm1::Button2Click},
        {ui_->Button3, &TForm1::Button3Click},   {ui_->Button4, &TForm1::Button4Click},
        {ui_->Button5, &TForm1::Button5Click},   {ui_->Button6, &TForm1::Button6Click},
        {ui_->Button7, &TForm1::Button7Click},   {ui_->Button8, &TForm1::Button8Click},
        {ui_->Button9, &TForm1::Button9Click},   {ui_->Button10, &TForm1::Button10Click},
        {ui_->Button11, &TForm1::Button11Click},
    };
    for (const auto& [button, handler] : buttons) {
        connect(button, &QPushButton::clicked, this,
                [this, handler = handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
        button->installEventFilter(this);
    }

    connect(stopKey_, &QShortcut::activated, this,
            [this] { RunGuarded([this] { Button11Click(); }); });

    connect(ui_->Help1, &QAction::triggered, this,
            [this] { RunGuarded([this] { Help1Click(); }); });
    connect(ui_->About1, &QAction::triggered, this,
            [this] { RunGuarded([this] { About1Click(); }); });

    ui_->StatusBar1->installEventFilter(this);
    statusPanel_->installEventFilter(this);
}

bool TForm1::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    // The logic places the focus at the first activation only.
    if (event->type() == QEvent::WindowActivate)
        RunGuarded([this] { FormActivate(); });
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
        (watched == ui_->StatusBar1 || watched == statusPanel_)) {
        RunGuarded([this] { StatusBar1DblClick(); });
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
