// The message boxes, the exit question, the folder chooser, the help viewer and the About
// box.
#include "QtDialogs.h"

#include "EnvironmentDialog.h"
#include "FieldText.h"
#include "FolderChooser.h"
#include "HelpViewer.h"
#include "MessageBoxes.h"
#include "Translate.h"
#include "Unit2.h"
#include "WindowLook.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A message box centred on the screen rather than on its owner.
class ScreenCentredMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        CentreOnScreen(this);
    }
};

} // namespace

// Messages may carry field texts (the command preview): shown as the fields show them.
void QtDialogs::ShowMessage(const std::string& text) {
    ShowApplicationMessage(owner_, FieldTextFromBytes(text), MessageIcon::None);
}

void QtDialogs::ShowError(const std::string& text) {
    ShowApplicationMessage(owner_,
                           QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                           MessageIcon::Error);
}

bool QtDialogs::ConfirmExit() {
    ScreenCentredMessageBox box(QMessageBox::Question, QString::fromUtf8(VT_("確認")),
                                QString::fromUtf8(VT_("終了しますか？")), QMessageBox::NoButton,
                                owner_);
    box.setObjectName(QStringLiteral("ConfirmExitBox"));
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel =
        box.addButton(QString::fromUtf8(VT_("キャンセル")), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel); // Esc and the box's close box
    box.exec();
    return box.clickedButton() == ok;
}

bool QtDialogs::Confirm(const std::string& text) {
    ScreenCentredMessageBox box(QMessageBox::Question, QString::fromUtf8(VT_("確認")),
                                FieldTextFromBytes(text), QMessageBox::NoButton, owner_);
    box.setObjectName(QStringLiteral("ConfirmBox"));
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel =
        box.addButton(QString::fromUtf8(VT_("キャンセル")), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == ok;
}

// The folder is field text both ways: what was loaded and not edited goes byte for byte.
bool QtDialogs::BrowseForFolder(std::string& folder) {
    QString text = FieldTextFromBytes(folder);
    if (!ChooseFolder(text))
        return false;
    folder = FieldTextToBytes(text);
    return true;
}

void QtDialogs::ShowHelp(const std::string& helpFile) {
    HelpViewer::ForOwner(owner_)->ShowContents(QString::fromStdString(helpFile));
}

void QtDialogs::ShowAbout() {
    TAboutBox* box = AboutBox;
    if (box == nullptr) {
        // Started without the box made at start-up (as in tests): the owner keeps one.
        box = owner_ != nullptr ? owner_->findChild<TAboutBox*>() : nullptr;
        if (box == nullptr) {
            box = new TAboutBox(owner_);
            if (owner_ == nullptr) {
                AboutBox = box;
            }
        }
    }
    box->SetProgramIcon(owner_ != nullptr ? owner_->window()->windowIcon()
                                          : QGuiApplication::windowIcon());
    box->exec();
}

bool QtDialogs::EditJobEnvironment(JobEnvironmentChoice& choice) {
    EnvironmentDialog dialog(choice, owner_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.Choice();
    return true;
}
