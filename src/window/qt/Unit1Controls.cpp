// The Qt window as the window logic's controls: field texts as bytes (FieldText.h), the
// radio groups and check boxes that hold the settings the description gives them, the
// text boxes, the status bar's panels, focus, closing.
#include "Unit1.h"

#include "FieldText.h"
#include "RadioGroup.h"
#include "TMemo.h"

#include <QCheckBox>
#include <QLineEdit>

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QShortcut>

#include <stdexcept>

QString TForm1::StatusText() const {
    return statusPanel_->text();
}

int TForm1::OutMode() const {
    return ui_.RadioGroup1->ItemIndex();
}
void TForm1::SetOutMode(long long value) {
    ui_.RadioGroup1->SetItemIndex(value);
}
int TForm1::InMode() const {
    return ui_.RadioGroup2->ItemIndex();
}
void TForm1::SetInMode(long long value) {
    ui_.RadioGroup2->SetItemIndex(value);
}

QString TForm1::BoxText(const QPlainTextEdit& box) {
    if (const auto* memo = qobject_cast<const TMemo*>(&box))
        return memo->Text();
    return EditorText(box);
}

// The control of the kind `Control` that holds `key`.
template <typename Control> Control* TForm1::Holder(SettingKey key) const {
    auto* control = findChild<Control*>(QString::fromUtf8(SettingControl(key).Name));
    if (!control)
        throw std::logic_error("the setting's control is of another kind");
    return control;
}

// The fields' texts as the bytes they stand for: what was loaded and not edited comes
// back byte for byte.
std::string TForm1::GetText(SettingKey key) {
    return FieldTextToBytes(Holder<QLineEdit>(key)->text());
}

void TForm1::SetText(SettingKey key, const std::string& value) {
    Holder<QLineEdit>(key)->setText(FieldTextFromBytes(value));
}

int TForm1::GetInteger(SettingKey key) {
    return Holder<TRadioGroup>(key)->ItemIndex();
}

void TForm1::SetInteger(SettingKey key, std::int32_t value) {
    Holder<TRadioGroup>(key)->SetItemIndex(value);
}

bool TForm1::GetFlag(SettingKey key) {
    return Holder<QCheckBox>(key)->isChecked();
}

void TForm1::SetFlag(SettingKey key, bool value) {
    Holder<QCheckBox>(key)->setChecked(value);
}

void TForm1::SetCaption(const std::string& caption) {
    setWindowTitle(FieldTextFromBytes(caption));
}

std::string TForm1::InputText() {
    return BoxText(*ui_.Memo1).toStdString();
}

TMemo* TForm1::Box(OutputBox box) const {
    return box == OutputBox::Output ? ui_.Memo2 : ui_.Memo3;
}

void TForm1::BeginLive(OutputBox box, std::shared_ptr<OutputCapture> capture) {
    Box(box)->BeginLive(std::move(capture));
}

void TForm1::BeginDecoded(OutputBox box, std::shared_ptr<DecodedOutput> output) {
    Box(box)->BeginDecoded(std::move(output));
}

void TForm1::LiveUpdate(OutputBox box) {
    Box(box)->LiveUpdate();
}

void TForm1::EndLive(OutputBox box) {
    Box(box)->EndLive();
}

void TForm1::SetStatusText(const std::string& text) {
    statusPanel_->setText(FieldTextFromBytes(text));
}

void TForm1::SetRunPanel(const std::string& text, bool failure) {
    runPanel_->setStyleSheet(
        failure ? QStringLiteral("QLabel { color: #c00000; font-weight: bold; }") : QString());
    runPanel_->setText(QString::fromStdString(text));
}

void TForm1::SetStopEnabled(bool enabled) {
    ui_.Button11->setEnabled(enabled);
    stopKey_->setEnabled(enabled);
}

void TForm1::FocusButton(const std::string& name) {
    if (auto* button = findChild<QWidget*>(QString::fromStdString(name))) {
        // The focus frame is drawn at once, as after Tab, so Enter's target is seen.
        setAttribute(Qt::WA_KeyboardFocusChange);
        button->setFocus(Qt::ActiveWindowFocusReason);
    }
}

std::string TForm1::FocusedControl() {
    // The window's own focus widget, kept while the window is inactive; a control's
    // inner part stands for the named control around it.
    for (QWidget* widget = focusWidget(); widget && widget != this;
         widget = widget->parentWidget()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_"))
            return widget->objectName().toStdString();
    }
    return {};
}

void TForm1::CloseWindow() {
    close();
}

void TForm1::CloseWindowLater() {
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

void TForm1::EndApplication() {
    // exit, not quit: quit would close the window and ask "終了しますか？".
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TForm1::ProcessEvents() {
    QCoreApplication::processEvents();
}
