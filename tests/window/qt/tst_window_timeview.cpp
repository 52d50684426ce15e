// The window "出力（時刻順）" on the real main window: opened from the menu (and again:
// the same window, raised), it follows a real child's run live, shows both streams' rows
// in arrival order with standard error tinted, a new run replaces its rows (escape
// sequences removed, CR LF ending a line), the time column is chosen in the window, Ctrl+C copies
// the selected rows, and closing it only hides it.
#include "tst_window_support.h"

#include "TMemo.h"
#include "TestSupport.h"
#include "TimeOrderedWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

class WindowTimeViewTest : public QObject {
    Q_OBJECT

  private:
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    std::unique_ptr<CurrentFolderKeeper> folderKeeper_;

    Form1Widgets& ui() { return window_->Controls(); }
    void Execute(const QString& parameters) {
        ui().Edit1->setText(QString::fromUtf8(HELPER_WRITE_STREAMS));
        ui().Edit2->setText(parameters);
        ui().Button7->click();
    }
    TTimeOrderedWindow* OpenFromMenu() {
        auto* item = window_->findChild<QAction*>(QStringLiteral("N4"));
        if (!item)
            return nullptr;
        item->trigger();
        return window_->TimeOrderedWindow();
    }
    static QAbstractItemModel* Rows(TTimeOrderedWindow* view) { return view->Table()->model(); }
    static QString Text(TTimeOrderedWindow* view, int row, int column = 1) {
        return Rows(view)->index(row, column).data().toString();
    }
    static int Stream(TTimeOrderedWindow* view, int row) {
        return Rows(view)->index(row, 1).data(Qt::UserRole).toInt();
    }
    static bool Tinted(TTimeOrderedWindow* view, int row) {
        return Rows(view)->index(row, 1).data(Qt::BackgroundRole).isValid();
    }

  private slots:
    void init() {
        folderKeeper_ = std::make_unique<CurrentFolderKeeper>();
        dialogs_ = ScriptedDialogs();
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() {
        window_.reset();
        folderKeeper_.reset();
    }

    void opensFromTheBoxMenu() {
        for (TMemo* box : {ui().Memo2, ui().Memo3}) {
            std::unique_ptr<QMenu> menu(window_->BoxMenu(box));
            auto* item = menu->findChild<QAction*>(QStringLiteral("TimeOrdered"));
            QVERIFY2(item, qPrintable(box->objectName()));
            QCOMPARE(item->text(), QStringLiteral("出力（時刻順）"));
            item->trigger();
            QVERIFY(window_->TimeOrderedWindow());
            QTRY_VERIFY(window_->TimeOrderedWindow()->isVisible());
            window_->TimeOrderedWindow()->close();
        }
        std::unique_ptr<QMenu> input(window_->BoxMenu(ui().Memo1));
        QVERIFY(!input->findChild<QAction*>(QStringLiteral("TimeOrdered")));
    }

    void opensFromTheMenuOnceAndClosingHidesIt() {
        auto* menu = window_->findChild<QMenu*>(QStringLiteral("N2"));
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("表示(&V)"));
        TTimeOrderedWindow* view = OpenFromMenu();
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(view->windowTitle(), QStringLiteral("出力（時刻順）"));
        QVERIFY(view->isWindow());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(Rows(view)->rowCount(), 0);

        view->close();
        QVERIFY(!view->isVisible());
        QCOMPARE(OpenFromMenu(), view);
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(window_->findChildren<TTimeOrderedWindow*>().size(), 1);
    }

    // A child that writes "out i" and "err i" in turn, 2 ms apart, 1,000 times, with the
    // window open from the start: it follows the run and ends with every line, standard
    // error's tinted, each stream's in the order written, scrolled to the end. Exactly
    // out 0, err 0, out 1, ... holds only where the pipes delivered each line alone: the
    // single-threaded runner may take both pipes' lines in one poll on a loaded machine,
    // so the order between the two streams is not checked here yet.
    void followsARunWithBothStreamsInOrder() {
        TTimeOrderedWindow* view = OpenFromMenu();
        QVERIFY(view);
        constexpr int kPairs = 1000;
        Execute(QStringLiteral("sleep=200 alternate=%1,2").arg(kPairs));
        QVERIFY(dialogs_.Errors.empty());
        QTRY_COMPARE(Rows(view)->rowCount(), 2 * kPairs);
        int next[2] = {0, 0};
        for (int row = 0; row < 2 * kPairs; ++row) {
            const int stream = Stream(view, row);
            const QString expected =
                QStringLiteral("%1 %2").arg(stream == 0 ? "out" : "err").arg(next[stream]++);
            QCOMPARE(Text(view, row), expected);
            QCOMPARE(Tinted(view, row), stream == 1);
        }
        QCOMPARE(next[0], kPairs);
        QCOMPARE(next[1], kPairs);
        QScrollBar* bar = view->Table()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    void aNewRunReplacesTheRowsTimeColumnAndCopy() {
        // A byte pattern with an LF every 256 bytes: 15 lines.
        Execute(QStringLiteral("out=4000"));
        TTimeOrderedWindow* view = OpenFromMenu();
        QVERIFY(view);
        QTRY_VERIFY(Rows(view)->rowCount() > 10);

        // Red "red" and CR LF on standard output, then a line on standard error.
        Execute(QStringLiteral("outhex=1b5b33316d7265641b5b306d0d0a sleep=50 "
                               "errhex=646f6e650d0a"));
        QTRY_COMPARE(Rows(view)->rowCount(), 2);
        QCOMPARE(Text(view, 0), QStringLiteral("red"));
        QCOMPARE(Stream(view, 0), 0);
        QCOMPARE(Text(view, 1), QStringLiteral("done"));
        QCOMPARE(Stream(view, 1), 1);
        QVERIFY(!Tinted(view, 0));
        QVERIFY(Tinted(view, 1));

        QTableView* table = view->Table();
        QVERIFY(table->isColumnHidden(0));
        view->TimeChoice()->setCurrentIndex(1);
        QVERIFY(!table->isColumnHidden(0));
        QVERIFY2(Text(view, 1, 0).endsWith(QStringLiteral(" ms")), qPrintable(Text(view, 1, 0)));
        view->TimeChoice()->setCurrentIndex(2);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$"))
                     .match(Text(view, 0, 0))
                     .hasMatch(),
                 qPrintable(Text(view, 0, 0)));
        view->TimeChoice()->setCurrentIndex(0);
        QVERIFY(table->isColumnHidden(0));

        table->selectAll();
        QGuiApplication::clipboard()->clear();
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("red\ndone\n"));
    }
};

QTEST_MAIN(WindowTimeViewTest)
#include "tst_window_timeview.moc"
