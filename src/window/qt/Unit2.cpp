#include "Unit2.h"

#include "Translate.h"
#include "WindowLook.h"
#include "ui_Unit2.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>

QPointer<TAboutBox> AboutBox;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TAboutBox>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("AboutBox")); // the form's name; the .ui's differs only
                                               // so that it does not hide the global
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(249, 151);
    // The .ui holds the Japanese texts; these give them in the user's language.
    setWindowTitle(QString::fromUtf8(VT_("バージョン情報")));
    ui_->ProductName->setText(QString::fromUtf8(VT_("プロダクト名        Velbrask")));
    ui_->Version->setText(QString::fromUtf8(VT_("バージョン番号    1.2")));

    // Installed here too (the main window does it as well) so the box stands on its own.
    InstallFontStandIn();
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    setFont(font);
    for (QLabel* label : {ui_->ProductName, ui_->Version, ui_->Copyright}) {
        label->adjustSize();
    }
    SetProgramIcon(QGuiApplication::windowIcon());
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::SetProgramIcon(const QIcon& icon) {
    // The 32 × 32 image, stretched to fill the area as the label scales its contents.
    ui_->ProgramIcon->setPixmap(icon.pixmap(QSize(32, 32)));
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::showEvent(QShowEvent* event) {
    CentreOnScreen(this);
    QDialog::showEvent(event);
}
