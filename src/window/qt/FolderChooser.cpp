#include "FolderChooser.h"

#include "Translate.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>

const char* FolderChooserTitle() {
    return VT_("フォルダを選択してください。");
}

namespace {

// The folder dialog: Qt's own directory chooser (the same on every desktop) with a
// status line that follows the selection.
class FolderBrowseDialog : public QFileDialog {
    Q_OBJECT
  public:
    explicit FolderBrowseDialog(QWidget* owner) : QFileDialog(owner) {
        setObjectName(QStringLiteral("FolderBrowseDialog"));
        setWindowTitle(QString::fromUtf8(FolderChooserTitle()));
        setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
        setFileMode(QFileDialog::Directory);
        setAcceptMode(QFileDialog::AcceptOpen);

        status_ = new QLabel(this);
        status_->setObjectName(QStringLiteral("StatusLine"));
        status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
            grid->addWidget(status_, grid->rowCount(), 0, 1, grid->columnCount());
        }
        connect(this, &QFileDialog::currentChanged, this, &FolderBrowseDialog::BrowseCallback);
        connect(this, &QFileDialog::directoryEntered, this, &FolderBrowseDialog::BrowseCallback);
    }

    // Opens on `folder` when it names an existing folder; otherwise on the home folder.
    void OpenOn(const QString& folder) {
        QFileInfo info(folder);
        QString start =
            !folder.isEmpty() && info.isDir() ? info.absoluteFilePath() : QDir::homePath();
        setDirectory(start);
        BrowseCallback(start);
    }

  public slots:
    // Shows the full path of the new selection; a cleared selection stands for the
    // folder on show, which is what confirming would return.
    void BrowseCallback(const QString& selection) {
        QString path = selection.isEmpty() ? directory().absolutePath() : selection;
        status_->setText(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    }

  private:
    QLabel* status_ = nullptr;
};

} // namespace

bool ChooseFolder(QString& folder) {
    QPointer<FolderBrowseDialog> dialog = new FolderBrowseDialog(QApplication::activeWindow());
    dialog->OpenOn(folder);
    int result = dialog->exec();
    if (dialog == nullptr) {
        return false; // the dialog went away with its owner while it ran
    }
    QStringList chosen = dialog->selectedFiles();
    delete dialog;
    if (result != QDialog::Accepted || chosen.isEmpty()) {
        return false;
    }
    QFileInfo info(chosen.first());
    if (!info.isDir()) {
        return false; // only existing folders count as a confirmed choice
    }
    folder = info.absoluteFilePath();
    return true;
}

#include "FolderChooser.moc"
