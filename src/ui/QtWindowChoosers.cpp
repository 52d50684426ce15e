// The exit question, the file and folder dialogs, the help viewer and the About box.
#include "FolderChooser.h"
#include "HelpViewer.h"
#include "QtWindowDialogs.h"
#include "Unit2.h"
#include "WindowLook.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// "desc|pattern|desc|pattern" as Qt name filters ("desc (pattern)"). Several patterns
// of one pair are separated by ";" there and by blanks here; "*.*" means every file,
// also one without an extension, as it does in the filter's own notation.
QStringList NameFiltersFromPairs(const QString& filter) {
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList nameFilters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        nameFilters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return nameFilters;
}

// "*.exe" as listed for a dialog becomes Qt's "exe".
QString SuffixFromDefaultExtension(QString extension) {
    if (extension.startsWith(QLatin1String("*."))) {
        extension.remove(0, 2);
    } else if (extension.startsWith(QLatin1Char('.'))) {
        extension.remove(0, 1);
    }
    return extension == QLatin1String("*") ? QString() : extension;
}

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

bool QtWindowDialogs::ConfirmExit() {
    ScreenCentredMessageBox box(QMessageBox::Question, QStringLiteral("確認"),
                                QStringLiteral("終了しますか？"), QMessageBox::NoButton, owner_);
    box.setObjectName(QStringLiteral("ConfirmExitBox"));
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel); // Esc and the box's close box
    box.exec();
    return box.clickedButton() == ok;
}

bool QtWindowDialogs::RunFileDialog(const FileDialogRequest& request, QStringList& chosen) {
    QFileDialog dialog(owner_);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    // Qt's own dialog: the same on every desktop, and it lets Load take a typed name
    // for a file that does not exist yet.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!request.Title.isEmpty()) {
        dialog.setWindowTitle(request.Title);
    } else {
        dialog.setWindowTitle(request.Save ? QStringLiteral("名前を付けて保存")
                                           : QStringLiteral("開く"));
    }
    QStringList nameFilters = NameFiltersFromPairs(request.Filter);
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        dialog.selectNameFilter(nameFilters.first());
    }
    dialog.setDefaultSuffix(SuffixFromDefaultExtension(request.DefaultSuffix));
    if (request.Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.Multiple        ? QFileDialog::ExistingFiles
                           : request.AcceptMissing ? QFileDialog::AnyFile
                                                   : QFileDialog::ExistingFile);
    }
    if (!request.FileName.isEmpty()) {
        dialog.selectFile(request.FileName);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) {
        return false;
    }
    chosen = files;
    return true;
}

bool QtWindowDialogs::BrowseForFolder(QString& folder) {
    std::string text = folder.toStdString();
    if (!::BrowseForFolder(text)) {
        return false;
    }
    folder = QString::fromStdString(text);
    return true;
}

void QtWindowDialogs::ShowHelp(const QString& helpFile) {
    HelpViewer::ForOwner(owner_)->ShowContents(helpFile);
}

void QtWindowDialogs::ShowAbout() {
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
