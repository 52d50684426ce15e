/*
 * Builds the 実行環境 dialog from a JobEnvironmentChoice and reads it back. The constructor fills the
 * four public fields from the choice's byte strings, decoded as UTF-8. Choice() encodes the
 * fields' present contents into a new choice. Object names are set on the dialog and each field so
 * they can be found by name. Nothing entered is checked here.
 */
#include "EnvironmentDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// QString::fromUtf8 turns byte sequences that are not valid UTF-8 into U+FFFD, so Choice() does
// not give such bytes back unchanged.
QString FromBytes(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToBytes(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace

EnvironmentDialog::EnvironmentDialog(const JobEnvironmentChoice& choice, QWidget* owner)
    : QDialog(owner), Variables(new QPlainTextEdit(this)), Unset(new QLineEdit(this)),
      TimeLimit(new QLineEdit(this)), Color(new QCheckBox(QStringLiteral("カラー出力"), this)) {
    setObjectName(QStringLiteral("EnvironmentDialog"));
    setWindowTitle(QStringLiteral("実行環境"));
    Variables->setObjectName(QStringLiteral("Variables"));
    Unset->setObjectName(QStringLiteral("Unset"));
    TimeLimit->setObjectName(QStringLiteral("TimeLimit"));
    Color->setObjectName(QStringLiteral("Color"));
    // Tab moves on to the next field, as everywhere in the dialog.
    Variables->setTabChangesFocus(true);
    // Without wrapping, each NAME=value line stays on one visible line.
    Variables->setLineWrapMode(QPlainTextEdit::NoWrap);
    Variables->setPlainText(FromBytes(choice.Variables));
    Unset->setText(FromBytes(choice.Unset));
    TimeLimit->setText(FromBytes(choice.TimeLimit));
    Color->setChecked(choice.Color);

    auto* layout = new QVBoxLayout(this);
    auto* variablesLabel = new QLabel(
        QStringLiteral("設定する変数 (1 行に 名前=値、${名前} は Velbrask の環境の値):"), this);
    variablesLabel->setBuddy(Variables);
    layout->addWidget(variablesLabel);
    layout->addWidget(Variables);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("削除する変数 (; で区切る):"), Unset);
    form->addRow(QStringLiteral("時間制限 (秒、空欄は制限なし):"), TimeLimit);
    layout->addLayout(form);
    layout->addWidget(Color);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    // As the default button, OK is pressed by Enter in the single-line fields; in Variables, Enter
    // inserts a line break instead.
    ok->setDefault(true);
    // The button roles map to accept and reject, so exec() reports Accepted only through OK.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // A starting size only; the layout still lets the user resize the dialog.
    resize(520, 360);
}

JobEnvironmentChoice EnvironmentDialog::Choice() const {
    JobEnvironmentChoice choice;
    choice.Variables = ToBytes(Variables->toPlainText());
    choice.Unset = ToBytes(Unset->text());
    choice.TimeLimit = ToBytes(TimeLimit->text());
    choice.Color = Color->isChecked();
    return choice;
}
