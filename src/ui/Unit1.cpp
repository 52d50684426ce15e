// The main window: building it from its description, the event wiring, the job's
// values in the controls, the command preview, Execute and start-up.
#include "Unit1.h"

#include "CommandLine.h"
#include "ErrorDisplay.h"
#include "ExecuteJob.h"
#include "FieldText.h"
#include "ProgramFolder.h"
#include "QtWindowDialogs.h"
#include "Startup.h"
#include "TMemo.h"
#include "Unit1Layout.h"
#include "WindowLook.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QScreen>
#include <QShortcut>
#include <QThread>

#include <stdexcept>

// Outside any namespace, as Q_INIT_RESOURCE requires; the icon lives in a static library.
static void InitWindowResources() {
    Q_INIT_RESOURCE(velbrask);
}

TForm1::TForm1(std::vector<std::string> arguments, WindowDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TForm1>()), arguments_(std::move(arguments)) {
    InitWindowResources();
    InstallFontStandIn();
    SetDialogs(dialogs);
    ui_->setupUi(this);
    ApplyDesignFonts();
    SetUpControls();
    // Connected only now, so nothing runs while the description builds the controls.
    ConnectEvents();
    RunGuarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::SetDialogs(WindowDialogs* dialogs) {
    if (dialogs) {
        dialogs_ = dialogs;
        return;
    }
    if (!ownDialogs_)
        ownDialogs_ = std::make_unique<QtWindowDialogs>(this);
    dialogs_ = ownDialogs_.get();
}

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

    // The status bar's one panel: as wide as the bar, its text cut at the right edge.
    statusPanel_ = new QLabel(ui_->StatusBar1);
    statusPanel_->setObjectName(QStringLiteral("StatusPanel0"));
    statusPanel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusPanel_->setTextFormat(Qt::PlainText);
    ui_->StatusBar1->addWidget(statusPanel_, 1);
    // A second panel at the right: the running time, then how the last run ended.
    runPanel_ = new QLabel(ui_->StatusBar1);
    runPanel_->setObjectName(QStringLiteral("StatusPanel1"));
    runPanel_->setTextFormat(Qt::PlainText);
    ui_->StatusBar1->addPermanentWidget(runPanel_);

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
    // The focus is placed once per run, at the first activation; boxes and dialogs that
    // close later give the focus back to where it was.
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        RunGuarded([this] { FormActivate(); });
    }
    return handled;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (closeAgreed_) {
        event->accept();
        return;
    }
    bool canClose = true;
    bool answered = false;
    RunGuarded([&] {
        FormCloseQuery(canClose);
        answered = true;
    });
    // A failed question keeps the window open, as a refusal does.
    if (!canClose || !answered) {
        event->ignore();
        return;
    }
    if (jobs_.Any()) {
        // The jobs are stopped and the window stays until they have ended, so the tool
        // never runs on without a window; the outermost job then closes it.
        closeAfterJobs_ = true;
        jobs_.StopAll();
        event->ignore();
        return;
    }
    event->accept();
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

void TForm1::ShowException(const char* message) {
    const QString text = message ? QString::fromUtf8(message) : QStringLiteral("Unknown exception");
    dialogs_->ShowError(ErrorDisplayText(text));
}

// --- The job's values in the controls ---

QString TForm1::StatusText() const {
    return statusPanel_->text();
}

int TForm1::OutMode() const {
    return ui_->RadioGroup1->ItemIndex();
}
void TForm1::SetOutMode(long long value) {
    ui_->RadioGroup1->SetItemIndex(value);
}
int TForm1::InMode() const {
    return ui_->RadioGroup2->ItemIndex();
}
void TForm1::SetInMode(long long value) {
    ui_->RadioGroup2->SetItemIndex(value);
}

// The fields' texts as the bytes they stand for (FieldText.h): what was loaded and not
// edited comes back byte for byte.
JobSettings TForm1::CurrentJob() const {
    JobSettings job;
    job.ExeFile = FieldTextToBytes(ui_->Edit1->text());
    job.Para = FieldTextToBytes(ui_->Edit2->text());
    job.ParaFile = FieldTextToBytes(ui_->Edit3->text());
    job.InputFile = FieldTextToBytes(ui_->Edit4->text());
    job.OutputFile = FieldTextToBytes(ui_->Edit5->text());
    job.Folder = FieldTextToBytes(ui_->Edit6->text());
    job.SetOutMode(OutMode());
    job.SetInMode(InMode());
    job.FullPathExeFile = ui_->CheckBox1->isChecked();
    job.FullPathParaFile = ui_->CheckBox3->isChecked();
    job.FullPathInputFile = ui_->CheckBox4->isChecked();
    job.FullPathOutputFile = ui_->CheckBox5->isChecked();
    return job;
}

QString TForm1::BoxText(const QPlainTextEdit& box) {
    if (const auto* memo = qobject_cast<const TMemo*>(&box))
        return memo->Text();
    return EditorText(box);
}

std::vector<std::string> TForm1::CountedArguments() const {
    std::vector<const char*> argv;
    for (const std::string& argument : arguments_)
        argv.push_back(argument.c_str());
    return ::CountedArguments(static_cast<int>(argv.size()), argv.data());
}

namespace {

QLineEdit* TextControl(Ui::TForm1& ui, SettingKey key) {
    switch (key) {
    case SettingKey::ExeFile:
        return ui.Edit1;
    case SettingKey::Para:
        return ui.Edit2;
    case SettingKey::ParaFile:
        return ui.Edit3;
    case SettingKey::InputFile:
        return ui.Edit4;
    case SettingKey::OutputFile:
        return ui.Edit5;
    case SettingKey::Folder:
        return ui.Edit6;
    default:
        throw std::logic_error("not a text setting");
    }
}

TRadioGroup* ChoiceControl(Ui::TForm1& ui, SettingKey key) {
    switch (key) {
    case SettingKey::OutMode:
        return ui.RadioGroup1;
    case SettingKey::InMode:
        return ui.RadioGroup2;
    default:
        throw std::logic_error("not a choice setting");
    }
}

QCheckBox* FlagControl(Ui::TForm1& ui, SettingKey key) {
    switch (key) {
    case SettingKey::FullPathExeFile:
        return ui.CheckBox1;
    case SettingKey::FullPathParaFile:
        return ui.CheckBox3;
    case SettingKey::FullPathInputFile:
        return ui.CheckBox4;
    case SettingKey::FullPathOutputFile:
        return ui.CheckBox5;
    default:
        throw std::logic_error("not a flag setting");
    }
}

} // namespace

std::string TForm1::GetText(SettingKey key) {
    return FieldTextToBytes(TextControl(*ui_, key)->text());
}

void TForm1::SetText(SettingKey key, const std::string& value) {
    TextControl(*ui_, key)->setText(FieldTextFromBytes(value));
}

int TForm1::GetInteger(SettingKey key) {
    return ChoiceControl(*ui_, key)->ItemIndex();
}

void TForm1::SetInteger(SettingKey key, std::int32_t value) {
    ChoiceControl(*ui_, key)->SetItemIndex(value);
}

bool TForm1::GetFlag(SettingKey key) {
    return FlagControl(*ui_, key)->isChecked();
}

void TForm1::SetFlag(SettingKey key, bool value) {
    FlagControl(*ui_, key)->setChecked(value);
}

void TForm1::SetCaption(const std::string& caption) {
    setWindowTitle(FieldTextFromBytes(caption));
}

// --- Handlers ---

void TForm1::Edit1Change() {
    statusPanel_->setText(FieldTextFromBytes(ComposePreviewLine(CurrentJob())));
}

void TForm1::FormCreate() {
    const std::vector<std::string> counted = CountedArguments();
    if (counted.size() > 1) {
        dialogs_->ShowMessage(QStringLiteral("パラメータは一つです"));
        QThread::msleep(100);
        // exit, not quit: quit would close the window and ask "終了しますか？".
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return;
    }
    if (counted.size() == 1)
        LoadSettings(SettingsPathForArgument(counted.front(), ProgramFileFolder()), *this);
    ProgramFolder = ProgramFileFolder();
}

void TForm1::FormActivate() {
    const char* name = CountedArguments().size() == 1 ? "Button7" : "Button2";
    if (auto* button = findChild<QWidget*>(QString::fromLatin1(name))) {
        // The focus frame is drawn at once, as after Tab, so Enter's target is seen.
        setAttribute(Qt::WA_KeyboardFocusChange);
        button->setFocus(Qt::ActiveWindowFocusReason);
    }
}
