#include "MessageBoxes.h"

#include "WindowLook.h"

#include "Startup.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

QStringList WrapParagraph(const QString& paragraph, const QFont& font, int width) {
    if (paragraph.isEmpty())
        return {QString()};
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// Centred on the screen, not on its owner, once its final size is known.
class ScreenCentredDialog : public QDialog {
  public:
    using QDialog::QDialog;

  protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        CentreOnScreen(this);
    }
};

QScreen* ScreenOf(QWidget* owner) {
    if (owner && owner->screen())
        return owner->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

QString WrapMessageText(const QString& text, const QFont& font, int width) {
    QString uniform = text;
    uniform.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    uniform.replace(u'\r', u'\n');
    QStringList lines;
    for (const QString& paragraph : uniform.split(u'\n'))
        lines << WrapParagraph(paragraph, font, width);
    return lines.join(u'\n');
}

QString ApplicationTitleText() {
    // The title rule applied to the product's name rather than to the program file's,
    // whose lower-case name would make the boxes say "velbrask" under a window that
    // says "Velbrask".
    return QString::fromStdString(ApplicationTitle(ProductName));
}

void ShowApplicationMessage(QWidget* owner, const QString& text, MessageIcon icon) {
    // A hidden owner (the window before it is first shown) would hide the box with it.
    ScreenCentredDialog box(owner && owner->isVisible() ? owner : nullptr);
    box.setWindowTitle(ApplicationTitleText());
    box.setModal(true);

    auto* row = new QHBoxLayout;
    if (icon == MessageIcon::Error) {
        auto* iconLabel = new QLabel(&box);
        const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        iconLabel->setPixmap(
            box.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box).pixmap(size));
        iconLabel->setAlignment(Qt::AlignTop);
        row->addWidget(iconLabel);
    }
    QScreen* screen = ScreenOf(owner);
    const int wrapWidth = screen ? screen->geometry().width() / 2 : 640;
    auto* textLabel = new QLabel(&box);
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setText(WrapMessageText(text, textLabel->font(), wrapWidth));
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(textLabel, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    buttons->setCenterButtons(true);

    auto* column = new QVBoxLayout(&box);
    column->setSizeConstraint(QLayout::SetFixedSize);
    // A box as narrow as a short text would leave the desktop's title bar no room for the
    // title beside its buttons, and the title would be cut to "V...sk".
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int titleBarHeight = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    column->addStrut(QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) +
                     4 * titleBarHeight);
    column->addLayout(row);
    column->addWidget(buttons);
    ok->setFocus();
    box.exec();
}
