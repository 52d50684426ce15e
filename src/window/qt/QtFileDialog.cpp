// The file choosers: Qt's own file dialog set up from the logic's FileChoice.
#include "QtDialogs.h"
#include "Translate.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSortFilterProxyModel>

#include <algorithm>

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

// A file dialog that, when asked to, takes typed names of files that do not exist also
// where several names may be chosen (Qt's several-files mode wants existing ones), and
// that can list only programs under one of its filters.
class ChooserFileDialog : public QFileDialog {
  public:
    ChooserFileDialog(QWidget* owner, bool acceptMissing)
        : QFileDialog(owner), acceptMissing_(acceptMissing) {
        connect(this, &QFileDialog::filterSelected, this,
                [this](const QString& filter) { FilterChosen(filter); });
    }

    void ListOnlyProgramsUnder(const QString& filter) {
        programsFilter_ = filter;
        programs_ = new ProgramsOnlyModel(this);
        setProxyModel(programs_);
    }

    void FilterChosen(const QString& filter) {
        if (programs_ != nullptr) {
            programs_->SetActive(filter == programsFilter_);
        }
    }

    void accept() override {
        if (acceptMissing_ && fileMode() == QFileDialog::ExistingFiles) {
            const QStringList files = TypedNames();
            const bool namesFolder =
                std::any_of(files.begin(), files.end(),
                            [](const QString& file) { return QFileInfo(file).isDir(); });
            // A folder is still opened rather than chosen, as the dialog does.
            if (!files.isEmpty() && !namesFolder) {
                chosen_ = files;
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

    // The names taken past the dialog's own check; else what the dialog chose.
    QStringList Chosen() const { return chosen_.isEmpty() ? selectedFiles() : chosen_; }

  private:
    // The full names typed into the name box: one name, or several each in double
    // quotes (as the dialog writes a selection); relative names lie in the folder shown.
    QStringList TypedNames() const {
        auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString text = nameBox != nullptr ? nameBox->text().trimmed() : QString();
        QStringList names;
        if (text.startsWith(QLatin1Char('"'))) {
            const QStringList parts = text.split(QLatin1Char('"'));
            for (qsizetype i = 1; i < parts.size(); i += 2) {
                if (!parts[i].isEmpty()) {
                    names << parts[i];
                }
            }
        } else if (!text.isEmpty()) {
            names << text;
        }
        for (QString& name : names) {
            name = directory().absoluteFilePath(name);
        }
        return names;
    }

    // Hides files without the execute permission while it is active; folders stay.
    class ProgramsOnlyModel : public QSortFilterProxyModel {
      public:
        using QSortFilterProxyModel::QSortFilterProxyModel;
        void SetActive(bool active) {
            if (active != active_) {
                active_ = active;
                invalidateFilter();
            }
        }

      protected:
        bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
            auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
            if (!active_ || files == nullptr) {
                return true;
            }
            const QModelIndex index = files->index(row, 0, parent);
            const QFileInfo info = files->fileInfo(index);
            return info.isDir() || info.isExecutable();
        }

      private:
        bool active_ = false;
    };

    bool acceptMissing_;
    QStringList chosen_;
    QString programsFilter_;
    ProgramsOnlyModel* programs_ = nullptr;
};

QString ProgramsFilterName() {
    return QString::fromUtf8(VT_("実行可能ファイル (*)"));
}

// Opens in `folder` when one is given; the name box shows `fileName` when it lies there
// (the name chosen last time), and otherwise nothing.
void OpenAt(QFileDialog& dialog, const QString& folder, const QString& fileName) {
    if (folder.isEmpty()) {
        if (!fileName.isEmpty()) {
            dialog.selectFile(fileName);
        }
        return;
    }
    dialog.setDirectory(folder);
    const QFileInfo name(fileName);
    if (!fileName.isEmpty() && QDir(name.absolutePath()) == QDir(folder)) {
        dialog.selectFile(fileName);
    }
}

} // namespace

// The choice's texts are UTF-8, as are the names it gets back.
bool QtDialogs::RunFileDialog(const FileChoice& choice, std::vector<std::string>& chosen) {
    ChooserFileDialog dialog(owner_, choice.AcceptMissing);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    // Qt's own dialog: the same on every desktop, and it takes typed names for files
    // that do not exist yet.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!choice.Title.empty()) {
        dialog.setWindowTitle(QString::fromStdString(choice.Title));
    } else {
        dialog.setWindowTitle(choice.Save ? QString::fromUtf8(VT_("名前を付けて保存"))
                                          : QString::fromUtf8(VT_("開く")));
    }
    // A program is any file with the execute permission, whatever its name: such files
    // are listed first and a typed name gets no extension.
    const bool programsByPermission = choice.Programs;
    QStringList nameFilters = NameFiltersFromPairs(QString::fromStdString(choice.Filter));
    if (programsByPermission) {
        nameFilters.prepend(ProgramsFilterName());
        dialog.ListOnlyProgramsUnder(ProgramsFilterName());
    }
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        dialog.selectNameFilter(nameFilters.first());
        dialog.FilterChosen(nameFilters.first());
    }
    // A program's name is taken as typed: "run" must not become "run.exe".
    if (!programsByPermission) {
        dialog.setDefaultSuffix(
            SuffixFromDefaultExtension(QString::fromStdString(choice.DefaultSuffix)));
    }
    if (choice.Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !choice.ConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(choice.Multiple        ? QFileDialog::ExistingFiles
                           : choice.AcceptMissing ? QFileDialog::AnyFile
                                                  : QFileDialog::ExistingFile);
    }
    OpenAt(dialog, QString::fromStdString(choice.Folder), QString::fromStdString(choice.FileName));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    const QStringList files = dialog.Chosen();
    if (files.isEmpty()) {
        return false;
    }
    chosen.clear();
    for (const QString& file : files) {
        chosen.push_back(file.toStdString());
    }
    return true;
}
