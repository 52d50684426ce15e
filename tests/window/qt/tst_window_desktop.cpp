// The window at home on a desktop, through the real window: the radio groups drawn with
// both items inside their frames, the content growing with the window, a window larger
// than the screen fitted onto it, and the start-up button's focus frame shown at once.
// Run at more than one screen scale (see window.cmake).
#include "tst_window_support.h"

#include "QtDialogs.h"
#include "RadioGroup.h"
#include "TMemo.h"
#include "ToolkitTranslations.h"
#include "tst_commands_modal.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolTip>

namespace {

// The rectangle of `item`'s round indicator, in its group's coordinates.
QRect IndicatorInGroup(QRadioButton* item) {
    QStyleOptionButton option;
    option.initFrom(item);
    const QRect indicator =
        item->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, item);
    return indicator.translated(item->pos());
}

// The pixels of `control`'s outermost two rings, where a frame is drawn.
QVector<QRgb> FramePixels(QWidget* control) {
    const QImage image = control->grab().toImage();
    QVector<QRgb> ring;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool onEdge = x < 2 || y < 2 || x >= image.width() - 2 || y >= image.height() - 2;
            if (onEdge)
                ring.push_back(image.pixel(x, y));
        }
    }
    return ring;
}

} // namespace

class WindowDesktopTest : public QObject {
    Q_OBJECT

  private:
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    Form1Widgets& ui() { return window_->Controls(); }

    // Shows the window at the described size plus the given extra client size.
    void ShowAt(int extraWidth, int extraHeight) {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->resize(800 + extraWidth, 556 + ui().MainMenu1->height() + extraHeight);
        QTest::qWait(0);
    }

  private slots:
    void initTestCase() {
        // As the program entry does.
        QVERIFY2(InstallToolkitTranslations(*qApp),
                 "the toolkit's Japanese translations are not installed");
    }
    void init() {
        dialogs_ = ScriptedDialogs();
        window_ = MakeWindow(dialogs_);
    }
    void cleanup() { window_.reset(); }

    void radioGroupsHoldTheirItems_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("fontPixels"); // 0: the described font
        for (const char* group : {"RadioGroup1", "RadioGroup2"}) {
            QTest::newRow(group) << group << 0;
            QTest::newRow(QByteArray(group) + " with a larger font") << group << 14;
        }
    }
    void radioGroupsHoldTheirItems() {
        QFETCH(QString, group);
        QFETCH(int, fontPixels);
        auto* box = window_->findChild<TRadioGroup*>(group);
        QVERIFY(box);
        if (fontPixels > 0) {
            QFont font = box->font();
            font.setPixelSize(fontPixels);
            box->setFont(font);
        }
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // The described rectangle is kept.
        QCOMPARE(box->size(), QSize(81, 41));
        const QRect frame = box->FrameRect();
        QVERIFY(box->rect().contains(frame));
        const QRect inside = frame.adjusted(2, 2, -2, -2);
        const QList<QRadioButton*> items = box->findChildren<QRadioButton*>();
        QCOMPARE(items.size(), 2);
        const int titleBottom = QFontMetrics(box->font()).height();
        for (QRadioButton* item : items) {
            // Each item lies below the title, inside the frame, and does not cover the
            // other one.
            QVERIFY2(inside.contains(item->geometry()), qPrintable(item->objectName()));
            QVERIFY(item->geometry().top() >= titleBottom);
            QVERIFY(item->isVisible());
        }
        QVERIFY(!items[0]->geometry().intersects(items[1]->geometry()));
        if (fontPixels == 0) {
            // With the described font the round buttons are whole and inside the frame.
            for (QRadioButton* item : items)
                QVERIFY2(frame.adjusted(1, 1, -1, -1).contains(IndicatorInGroup(item)),
                         qPrintable(item->objectName()));
        }
    }

    void describedSizeKeepsDescribedPlaces() {
        ShowAt(0, 0);
        QCOMPARE(ui().ClientArea->viewport()->size(), QSize(800, 526));
        QVERIFY(!ui().ClientArea->verticalScrollBar()->isVisible());
        QVERIFY(!ui().ClientArea->horizontalScrollBar()->isVisible());
        QCOMPARE(ui().Memo1->geometry(), QRect(120, 24, 545, 65));
        QCOMPARE(ui().Memo3->geometry(), QRect(120, 168, 545, 57));
        QCOMPARE(ui().Edit1->geometry(), QRect(120, 24, 433, 23));
        QCOMPARE(ui().Button10->geometry(), QRect(695, 480, 81, 41));
        QCOMPARE(ui().Button11->geometry(), QRect(696, 240, 81, 41));
    }

    void enlargedWindowGrowsTheBoxes_data() {
        QTest::addColumn<int>("extraWidth");
        QTest::addColumn<int>("extraHeight");
        QTest::newRow("wider and higher") << 300 << 300;
        QTest::newRow("higher by an odd amount") << 0 << 241;
        QTest::newRow("wider only") << 157 << 0;
    }
    void enlargedWindowGrowsTheBoxes() {
        QFETCH(int, extraWidth);
        QFETCH(int, extraHeight);
        if (window_->screen()->availableGeometry().height() < 600 + extraHeight)
            QSKIP("the screen is too small for this size");
        ShowAt(extraWidth, extraHeight);
        QCOMPARE(ui().ClientArea->viewport()->size(), QSize(800 + extraWidth, 526 + extraHeight));
        QVERIFY(!ui().ClientArea->verticalScrollBar()->isVisible());

        // Fields and boxes widen; "..." buttons, check boxes and the right column follow.
        QCOMPARE(ui().Edit1->width(), 433 + extraWidth);
        QCOMPARE(ui().Edit6->width(), 433 + extraWidth);
        QCOMPARE(ui().Button1->x(), 552 + extraWidth);
        QCOMPARE(ui().CheckBox5->x(), 584 + extraWidth);
        QCOMPARE(ui().GroupBox1->width(), 682 + extraWidth);
        const std::pair<QWidget*, QRect> column[] = {
            {ui().Button9, {695, 80, 81, 41}},      {ui().RadioGroup2, {696, 128, 81, 41}},
            {ui().RadioGroup1, {696, 176, 81, 41}}, {ui().Button11, {696, 240, 81, 41}},
            {ui().Button2, {696, 304, 81, 41}},     {ui().Button8, {695, 360, 81, 41}},
            {ui().Button7, {696, 416, 81, 41}},     {ui().Button10, {695, 480, 81, 41}},
        };
        for (const auto& [control, design] : column)
            QCOMPARE(control->geometry(), design.translated(extraWidth, 0));

        // The three boxes share the height and meet as described: 7 pixels apart, the
        // last one ending 8 pixels above the group's bottom.
        const int heights = ui().Memo1->height() + ui().Memo2->height() + ui().Memo3->height();
        QCOMPARE(heights, 65 + 65 + 57 + extraHeight);
        for (QWidget* memo : std::initializer_list<QWidget*>{ui().Memo1, ui().Memo2, ui().Memo3})
            QCOMPARE(memo->width(), 545 + extraWidth);
        QCOMPARE(ui().Memo2->y() - ui().Memo1->geometry().bottom(), 96 - 88);
        QCOMPARE(ui().Memo3->y() - ui().Memo2->geometry().bottom(), 168 - 160);
        QCOMPARE(ui().GroupBox1->height() - ui().Memo3->geometry().bottom(), 233 - 224);
        QVERIFY(qAbs(ui().Memo1->height() - 65 - extraHeight / 3) <= 1);
        // Labels stay level with their boxes.
        QCOMPARE(ui().Label6->y() - ui().Memo2->y(), 109 - 96);
        QCOMPARE(ui().Label7->y() - ui().Memo3->y(), 181 - 168);
    }

    void maximisedBoxesFillTheScreen() {
        const QRect usable = window_->screen()->availableGeometry();
        if (usable.width() < 900 || usable.height() < 700)
            QSKIP("the screen is smaller than the described window");
        window_->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QTRY_VERIFY(window_->width() >= usable.width() - 8);
        QTest::qWait(0);
        const QSize viewport = ui().ClientArea->viewport()->size();
        QCOMPARE(ui().ClientContent->size(), viewport);
        QVERIFY(!ui().ClientArea->verticalScrollBar()->isVisible());
        // The boxes take the height that the rest of the window leaves, and the column
        // at the right stands at the right edge, as far from it as described.
        QCOMPARE(ui().GroupBox1->geometry().bottom() + 1 + 5, viewport.height());
        QCOMPARE(ui().Button10->geometry().right() + 25, viewport.width());
        QVERIFY(ui().Memo1->height() > 65 + (viewport.height() - 526) / 3 - 1);
    }

    void smallerWindowScrolls() {
        ShowAt(-300, -200);
        QCOMPARE(ui().Button10->geometry(), QRect(695, 480, 81, 41));
        QCOMPARE(ui().Memo1->geometry(), QRect(120, 24, 545, 65));
        QVERIFY(ui().ClientArea->verticalScrollBar()->isVisible());
        QVERIFY(ui().ClientArea->horizontalScrollBar()->isVisible());
    }

    void windowFitsTheScreen() {
        // At start-up the window, frame included, lies within the screen's usable area:
        // on a screen smaller than the described size (as at scale 2) it is made smaller.
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        const QRect usable = window_->screen()->availableGeometry();
        QTRY_VERIFY2(usable.contains(window_->frameGeometry()),
                     qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                    .arg(window_->frameGeometry().x())
                                    .arg(window_->frameGeometry().y())
                                    .arg(window_->frameGeometry().width())
                                    .arg(window_->frameGeometry().height())
                                    .arg(usable.width())
                                    .arg(usable.height())));
        const QSize described(800, 556 + ui().MainMenu1->height());
        if (usable.width() >= 900 && usable.height() >= 700) {
            QCOMPARE(window_->size(), described);
            // Centred.
            QVERIFY(qAbs(window_->frameGeometry().center().x() - usable.center().x()) <= 1);
        } else {
            QVERIFY(window_->width() <= described.width());
        }
    }

    void startUpButtonShowsItsFocusFrame_data() {
        QTest::addColumn<bool>("withJob");
        QTest::addColumn<QString>("focused");
        QTest::newRow("no argument: 読込") << false << "Button2";
        QTest::newRow("a job: 実行") << true << "Button7";
    }
    void startUpButtonShowsItsFocusFrame() {
        QFETCH(bool, withJob);
        QFETCH(QString, focused);
        window_.reset();
        window_ = withJob ? MakeWindow(dialogs_, {"/no/such/job.ini"}) : MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QWidget* button = window_->findChild<QWidget*>(focused);
        QTRY_VERIFY(button->hasFocus());
        // The style draws a focus frame only where the focus came by keyboard; the
        // start-up button must show it without a Tab first.
        QStyleOptionButton option;
        option.initFrom(button);
        QVERIFY(option.state & QStyle::State_HasFocus);
        QVERIFY(option.state & QStyle::State_KeyboardFocusChange);
    }

    // The three text boxes, and a box showing a large text, frame themselves in the
    // focus as the single-line fields do.
    void textBoxesShowTheirFocusFrame_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("large");
        QTest::newRow("Edit1") << "Edit1" << false;
        QTest::newRow("Memo1") << "Memo1" << false;
        QTest::newRow("Memo2") << "Memo2" << false;
        QTest::newRow("Memo3") << "Memo3" << false;
        QTest::newRow("Memo2 large") << "Memo2" << true;
    }
    void textBoxesShowTheirFocusFrame() {
        QFETCH(QString, name);
        QFETCH(bool, large);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        if (large) {
            QVERIFY(ui().Memo2->ReplaceText(std::string(TMemo::kLazyThreshold + 10, 'x')));
            QVERIFY(ui().Memo2->IsLazy());
        }
        auto* control = window_->findChild<QWidget*>(name);
        ui().Button7->setFocus();
        QTRY_VERIFY(ui().Button7->hasFocus());
        const QVector<QRgb> without = FramePixels(control);
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus() || control->focusProxy()->hasFocus());
        QVERIFY(FramePixels(control) != without);
    }

    void redirectionItemExplainsItself() {
        // " >" is no redirection (no shell runs): hovering over it says so.
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QRadioButton* item = ui().RadioGroup1Item1;
        const QPoint at = item->rect().center();
        QHelpEvent hover(QEvent::ToolTip, at, item->mapToGlobal(at));
        QApplication::sendEvent(item, &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        const QString tip = QToolTip::text();
        QVERIFY2(tip.contains(QStringLiteral("「>」と出力ファイル名")) &&
                     tip.contains(QStringLiteral("引数")) &&
                     tip.contains(QStringLiteral("リダイレクトにはなりません")),
                 qPrintable(tip));
        QToolTip::hideText();
    }

    void toolkitWordsAreJapanese() {
        // The file dialog's own labels and buttons.
        QStringList words;
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                words << dialog->findChild<QLabel*>(name)->text();
            auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
            words << buttons->button(QDialogButtonBox::Cancel)->text();
        });
        QtDialogs dialogs(window_.get());
        FileChoice choice;
        choice.Title = "出力ファイル選択";
        std::vector<std::string> chosen;
        QVERIFY(!dialogs.RunFileDialog(choice, chosen));
        QCOMPARE(words.size(), 4);
        const QStringList english{"Look in:", "File &name:", "Files of type:", "Cancel"};
        for (int i = 0; i < words.size(); ++i) {
            QVERIFY2(words[i] != english[i], qPrintable(words[i]));
            QVERIFY2(words[i].contains(QRegularExpression(
                         QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"))),
                     qPrintable(words[i]));
        }
        // The context menu of a text box.
        std::unique_ptr<QMenu> menu(ui().Memo1->createStandardContextMenu());
        QStringList items;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                items << action->text();
        QVERIFY(!items.contains(QStringLiteral("&Undo")));
        QVERIFY(!items.contains(QStringLiteral("Select All")));
        QVERIFY2(items.join(QString()).contains(QStringLiteral("元に戻す")),
                 qPrintable(items.join('|')));
    }
};

QTEST_MAIN(WindowDesktopTest)
#include "tst_window_desktop.moc"
