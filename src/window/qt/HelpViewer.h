#pragma once
// The help viewer: one window per owner that shows the help file (HTML) from its
// contents at the top. A file that cannot be read is reported inside the viewer.
#include <QDialog>
#include <QString>

class QTextBrowser;

class HelpViewer : public QDialog {
    Q_OBJECT
  public:
    explicit HelpViewer(QWidget* owner = nullptr);

    // The viewer that belongs to `owner`, made on first use; it outlives its closing.
    static HelpViewer* ForOwner(QWidget* owner);

    // Loads `helpFile` and shows it from the top; false (with a message in the viewer
    // instead of the text) when the file cannot be read.
    bool ShowContents(const QString& helpFile);

    QTextBrowser* Browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};
