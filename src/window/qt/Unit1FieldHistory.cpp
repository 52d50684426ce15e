// The fields' histories on Qt: Alt+Down or F4 in a text field opens its remembered values
// (WindowLogic::FieldHistoryFor) in a popup under it; the value taken goes to the logic,
// which sets the field. The standard-input box's menu lists the remembered inputs.
#include "Unit1.h"

#include "FieldHistoryPopup.h"
#include "FieldText.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>

namespace {

bool OpensHistory(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return (key.key() == Qt::Key_Down && modifiers == Qt::AltModifier) ||
           (key.key() == Qt::Key_F4 && modifiers == Qt::NoModifier);
}

// Ampersands would mark a shortcut key in a menu's text.
QString MenuText(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
        .replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// The fields' keys, watched before the field sees them.
class FieldHistoryKeys : public QObject {
  public:
    FieldHistoryKeys(TForm1& window, QLineEdit& field)
        : QObject(&field), window_(window), field_(field) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !OpensHistory(*static_cast<QKeyEvent*>(event)))
            return QObject::eventFilter(watched, event);
        window_.OpenFieldHistory(field_);
        return true;
    }

  private:
    TForm1& window_;
    QLineEdit& field_;
};

void TForm1::ConnectFieldHistory() {
    fieldHistory_ = new TFieldHistoryPopup(this);
    connect(fieldHistory_, &TFieldHistoryPopup::Taken, this, [this](int row) {
        const std::string field = fieldHistoryField_;
        RunGuarded([&] { logic_->TakeFieldHistory(field, static_cast<std::size_t>(row)); });
    });
    for (QLineEdit* field : {ui_.Edit1, ui_.Edit2, ui_.Edit3, ui_.Edit4, ui_.Edit5, ui_.Edit6})
        field->installEventFilter(new FieldHistoryKeys(*this, *field));
}

void TForm1::OpenFieldHistory(QLineEdit& field) {
    std::vector<std::string> values;
    const std::string name = field.objectName().toStdString();
    RunGuarded([&] { values = logic_->FieldHistoryFor(name); });
    if (values.empty())
        return;
    QStringList items;
    for (const std::string& value : values)
        items.push_back(FieldTextFromBytes(value));
    fieldHistoryField_ = name;
    fieldHistory_->ShowUnder(field, items);
}

void TForm1::AddInputHistoryMenu(QMenu& menu) {
    std::vector<std::string> items;
    RunGuarded([&] { items = logic_->InputHistoryItems(); });
    QMenu* inputs = menu.addMenu(QStringLiteral("入力の履歴"));
    inputs->setObjectName(QStringLiteral("InputHistory"));
    inputs->setEnabled(!items.empty());
    for (std::size_t i = 0; i < items.size(); ++i)
        inputs->addAction(MenuText(items[i]), this,
                          [this, i] { RunGuarded([&] { logic_->TakeInputHistory(i); }); });
}

// One edit block: a single undo brings the text that was there back.
void TForm1::ReplaceInputText(const std::string& text) {
    QTextCursor cursor(ui_.Memo1->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    cursor.endEditBlock();
    ui_.Memo1->setTextCursor(cursor);
}
