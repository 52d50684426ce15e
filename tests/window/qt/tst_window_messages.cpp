// The default error display and the plain message box: the "." rule, the application
// title, and the real boxes (caption, icon, one default "OK", wrapping, placement).
#include "tst_window_support.h"

#include "FieldText.h"
#include "MessageBoxes.h"
#include "QtDialogs.h"
#include "Startup.h"
#include "WindowLogic.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// Filled in by InspectNextBox while the box is up; the checks read it only after ShowMessage or
// ShowError has returned, which needs the "OK" press at the end of that callback.
struct BoxSeen {
    QString Title;
    QStringList Buttons;
    bool OkIsDefault = false;
    int Pixmaps = 0; // labels showing an image: the icon
    QString Text;    // the text label's lines
    QRect Geometry;
    bool Modal = false;
};

// Looks at the next modal box once it is up, then presses its "OK".
void InspectNextBox(BoxSeen& seen) {
    // A zero-delay timer runs on the next event-loop pass, which the box's own modal loop
    // provides; if no modal dialog is active yet, the callback arms a fresh timer through
    // recursion and keeps polling until one appears. Since seen is captured by reference, it must
    // outlive the box.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box) {
            InspectNextBox(seen);
            return;
        }
        seen.Title = box->windowTitle();
        seen.Geometry = box->frameGeometry();
        seen.Modal = box->isModal();
        QPushButton* ok = nullptr;
        // ok ends as the last button found; with the single button the checks expect, that is the
        // "OK" button.
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            seen.Buttons << button->text();
            ok = button;
        }
        seen.OkIsDefault = ok && ok->isDefault();
        // A label holding a pixmap counts as an icon; every other label overwrites Text, so with
        // several text labels the last one wins.
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                ++seen.Pixmaps;
            else
                seen.Text = label->text();
        }
        // Clicking closes the box so the blocked Show call returns; a box with no buttons would
        // stay open.
        if (ok)
            ok->click();
    });
}

} // namespace

class WindowMessagesTest : public QObject {
    Q_OBJECT

  private slots:
    // All rows fit one rule: a period is added only when the last character sorts after ".". "a-"
    // ends in 0x2D, below "." (0x2E), and is kept; "a/" ends in 0x2F, above it, and gains one;
    // ")", blank and line break fall below; letters, digits and CJK fall above; empty text gains
    // nothing.
    void periodRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("letter") << "failed"
                                << "failed.";
        QTest::newRow("Japanese") << "書き込めません"
                                  << "書き込めません.";
        QTest::newRow("period") << "done."
                                << "done.";
        QTest::newRow("line break") << "text\r\n"
                                    << "text\r\n";
        QTest::newRow("blank") << "text "
                               << "text ";
        QTest::newRow("hyphen sorts before") << "a-"
                                             << "a-";
        QTest::newRow("slash sorts after") << "a/"
                                           << "a/.";
        QTest::newRow("closing parenthesis") << "(2)"
                                             << "(2)";
        QTest::newRow("digit") << "code 2"
                               << "code 2.";
    }
    void periodRule() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // toStdString yields UTF-8, so ErrorDisplayBytes sees the UTF-8 bytes of each row and its
        // result is read back as UTF-8.
        QCOMPARE(QString::fromStdString(ErrorDisplayBytes(message.toStdString())), shown);
    }

    // The rows show that the title comes from the last path element cut at its first dot, so the
    // dot in folder "a.b" is ignored; an all upper-case name becomes capitalised, and a lower-case
    // one is kept unchanged.
    void applicationTitle_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper case") << "/opt/bin/VELBRASK"
                                    << "Velbrask";
        QTest::newRow("first character kept") << "/usr/bin/velbrask"
                                              << "velbrask";
        QTest::newRow("cut at the first dot") << "/a.b/Velbrask.Tool.exe"
                                              << "Velbrask";
    }
    void applicationTitle() {
        QFETCH(QString, program);
        QFETCH(QString, title);
        QCOMPARE(QString::fromStdString(ApplicationTitle(program.toStdString())), title);
    }

    // RunGuarded turns a thrown exception into one error display of its message; nothing done
    // before the throw is undone.
    void aHandlerExceptionGoesToTheErrorDisplay() {
        ScriptedDialogs dialogs;
        auto window = MakeWindow(dialogs);
        window->Controls().Edit1->setText(QStringLiteral("before"));
        window->RunGuarded([&] {
            window->Controls().Edit2->setText(QStringLiteral("changed"));
            throw std::runtime_error("書けません");
        });
        QCOMPARE(dialogs.Errors.size(), std::size_t(1));
        // The period rule's "." is appended after the final CJK character.
        QCOMPARE(dialogs.Errors.front().Text, QStringLiteral("書けません."));
        // What was changed before the exception stays changed.
        QCOMPARE(window->Controls().Edit2->text(), QStringLiteral("changed"));
    }

    void wrappingKeepsEveryCharacter() {
        const QFont font = QApplication::font();
        const QString text =
            QStringLiteral(" [コマンド] /usr/bin/a-program-with-a-very-long-name-and-no-blanks "
                           "--option=value\r\nsecond line\rthird");
        // Twelve "M"s are far narrower than the path with no blanks, so wrapping must break inside
        // words.
        const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("MMMMMMMMMMMM"));
        const QString wrapped = WrapMessageText(text, font, width);
        const QStringList lines = wrapped.split(u'\n');
        QVERIFY(lines.size() > 3);
        // Lines are trimmed so that blanks left at a break point do not count against the width.
        for (const QString& line : lines)
            QVERIFY2(QFontMetrics(font).horizontalAdvance(line.trimmed()) <= width,
                     qPrintable(line));
        // CR LF and lone CR both become "\n"; with every "\n" removed, the texts must match
        // character for character, so wrapping may only insert breaks.
        QString expected = text;
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        QCOMPARE(QString(wrapped).remove(u'\n'), QString(expected).remove(u'\n'));
    }

    void thePlainMessageBox() {
        QtDialogs dialogs(nullptr);
        BoxSeen seen;
        InspectNextBox(seen);
        // Four hundred wide CJK characters are far wider than half a screen, which forces the box
        // to wrap.
        const QString longText(400, u'字');
        dialogs.ShowMessage(longText.toStdString());

        // The product's name, as the window's caption says it, not the program file's.
        QCOMPARE(seen.Title, QString::fromStdString(ApplicationTitle(ProductName)));
        QCOMPARE(seen.Title, QStringLiteral("Velbrask"));
        QVERIFY(seen.Modal);
        QCOMPARE(seen.Buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(seen.OkIsDefault);
        // The plain message box has no icon, unlike the error box below.
        QCOMPARE(seen.Pixmaps, 0);
        QCOMPARE(QString(seen.Text).remove(u'\n'), longText);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        for (const QString& line : seen.Text.split(u'\n'))
            QVERIFY(QFontMetrics(QApplication::font()).horizontalAdvance(line) <=
                    screen.width() / 2);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Within two pixels of the available area's centre, in Manhattan distance, which allows
        // for rounding when centring.
        QVERIFY((seen.Geometry.center() - area.center()).manhattanLength() <= 2);
    }

    // The preview names the job's files byte for byte; the box shows them as the fields
    // do, so that bytes of another code page are neither lost nor merged.
    void theMessageBoxShowsBytesAsTheFieldsDo() {
        QtDialogs dialogs(nullptr);
        BoxSeen seen;
        InspectNextBox(seen);
        const std::string preview = " [コマンド] caf\xE9.exe \x95\x5C\x8E\xA6.txt";
        dialogs.ShowMessage(preview);
        QCOMPARE(seen.Text, FieldTextFromBytes(preview));
        QCOMPARE(FieldTextToBytes(seen.Text), preview);
    }

    // A short text makes a narrow box; its title still fits a title bar with its buttons.
    void aNarrowBoxKeepsItsTitleWhole() {
        QtDialogs dialogs(nullptr);
        BoxSeen seen;
        InspectNextBox(seen);
        dialogs.ShowMessage("済");
        // Builds a dialog title bar that is as wide as the box, has the usual buttons and a bold
        // title font, then asks the style how much room the label gets.
        QStyleOptionTitleBar bar;
        bar.rect = QRect(0, 0, seen.Geometry.width(),
                         QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
        bar.titleBarFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint;
        bar.subControls = QStyle::SC_All;
        bar.text = seen.Title;
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        bar.fontMetrics = QFontMetrics(titleFont);
        const QRect label = QApplication::style()->subControlRect(QStyle::CC_TitleBar, &bar,
                                                                  QStyle::SC_TitleBarLabel);
        QVERIFY2(bar.fontMetrics.horizontalAdvance(seen.Title) <= label.width(),
                 qPrintable(QStringLiteral("box %1 wide, title room %2")
                                .arg(seen.Geometry.width())
                                .arg(label.width())));
    }

    void theErrorBoxHasTheErrorIcon() {
        QtDialogs dialogs(nullptr);
        BoxSeen seen;
        InspectNextBox(seen);
        // The text already ends in "."; its CR LF is expected to appear as a single "\n".
        dialogs.ShowError("システムエラー。コード：2.\r\nNo such file or directory.");
        QCOMPARE(seen.Title, QStringLiteral("Velbrask"));
        QCOMPARE(seen.Buttons, QStringList{QStringLiteral("OK")});
        // Exactly one image label, the error icon.
        QCOMPARE(seen.Pixmaps, 1);
        QCOMPARE(seen.Text,
                 QStringLiteral("システムエラー。コード：2.\nNo such file or directory."));
    }
};

// QTEST_MAIN creates the QApplication that the real boxes need and runs each private slot in turn;
// the moc include is required because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(WindowMessagesTest)
#include "tst_window_messages.moc"
