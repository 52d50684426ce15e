/*
 * A resizable dialog with one text browser filling it. ForOwner reuses the owner's existing
 * viewer, and ShowContents loads an HTML file, or a note of why it could not be read, then shows
 * and raises the window.
 */
#include "HelpViewer.h"

#include "Translate.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpViewer::HelpViewer(QWidget* owner) : QDialog(owner), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QString::fromUtf8(VT_("Velbraskヘルプ")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setSizeGripEnabled(true);
    browser_->setObjectName(QStringLiteral("HelpText"));
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 560);
}

HelpViewer* HelpViewer::ForOwner(QWidget* owner) {
    if (owner != nullptr) {
        // Only a direct child counts; a null owner always gets a new viewer.
        if (auto* existing = owner->findChild<HelpViewer*>(QString(), Qt::FindDirectChildrenOnly)) {
            return existing;
        }
    }
    return new HelpViewer(owner);
}

bool HelpViewer::ShowContents(const QString& helpFile) {
    QFile file(helpFile);
    bool readable = QFileInfo(helpFile).isFile() && file.open(QIODevice::ReadOnly);
    if (readable) {
        // The base URL is the file's own absolute path, so relative links and images resolve
        // beside the file.
        browser_->document()->setBaseUrl(
            QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath()));
        browser_->setHtml(QString::fromUtf8(file.readAll()));
    } else {
        QFileInfo info(helpFile);
        // A missing file, something other than a file, or otherwise the open's own error text.
        QString reason = !info.exists() ? QString::fromUtf8(VT_("ファイルが見つかりません。"))
                         : !info.isFile() ? QString::fromUtf8(VT_("ファイルではありません。"))
                                          : file.errorString();
        // %3 is the heading; the path and the reason are escaped so they show as text.
        browser_->setHtml(QStringLiteral("<h2>%3</h2><p>%1</p><p>%2</p>")
                              .arg(helpFile.toHtmlEscaped(), reason.toHtmlEscaped(),
                                   QString::fromUtf8(VT_("ヘルプファイルを開けません"))));
    }
    browser_->moveCursor(QTextCursor::Start);
    browser_->ensureCursorVisible();
    show();
    raise();
    activateWindow();
    return readable;
}
