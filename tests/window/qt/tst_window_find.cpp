// The find bar on the real window: Ctrl+F opens it over the box with the focus in its
// field, the count shows, F3 and Shift+F3 move the selection, an invalid pattern says so
// in red, Esc closes it and gives the box the focus back; the filter shows a real child's
// output lines with their numbers, read-only, and off gives the box back.
#include "tst_window_support.h"

#include "FindBar.h"
#include "LazyTextView.h"
#include "TMemo.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

class WindowFindTest : public QObject {
    Q_OBJECT

  private:
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    std::unique_ptr<CurrentFolderKeeper> folderKeeper_;

    Form1Widgets& ui() { return window_->Controls(); }
    TFindBar* Bar() { return window_->FindBarWidget(); }
    QLineEdit* Pattern() { return window_->findChild<QLineEdit*>(QStringLiteral("Edit7")); }
    QLabel* Count() { return window_->findChild<QLabel*>(QStringLiteral("Label10")); }
    QCheckBox* Check(const char* name) {
        return window_->findChild<QCheckBox*>(QString::fromUtf8(name));
    }
    int SelectionStart(QPlainTextEdit* box) { return box->textCursor().selectionStart(); }
    // Ctrl+F in `box`, then `pattern` typed into the bar.
    void Find(QPlainTextEdit* box, const QString& pattern) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(Pattern()->hasFocus());
        QTest::keyClicks(Pattern(), pattern);
    }

  private slots:
    void init() {
        folderKeeper_ = std::make_unique<CurrentFolderKeeper>();
        dialogs_ = ScriptedDialogs();
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    void cleanup() {
        window_.reset();
        folderKeeper_.reset();
    }

    void opensCountsMovesAndCloses() {
        ui().Memo2->ReplaceText("alpha beta ALPHA gamma alpha\n");
        Find(ui().Memo2, QStringLiteral("alpha"));
        QVERIFY(Bar()->isVisible());
        QCOMPARE(Bar()->Served(), ui().Memo2);
        // The bar lies over the box's top, inside it.
        QVERIFY(ui().Memo2->geometry().contains(Bar()->geometry()));
        QTRY_COMPARE(Count()->text(), QStringLiteral("1 / 3 件"));
        QCOMPARE(SelectionStart(ui().Memo2), 0);
        QCOMPARE(ui().Memo2->textCursor().selectedText(), QStringLiteral("alpha"));

        // Enter in the field, then F3 from the box, Shift+F3 back, wrapping.
        QTest::keyClick(Pattern(), Qt::Key_Return);
        QTRY_COMPARE(SelectionStart(ui().Memo2), 11);
        ui().Memo2->setFocus();
        QTest::keyClick(ui().Memo2, Qt::Key_F3);
        QTRY_COMPARE(SelectionStart(ui().Memo2), 23);
        QCOMPARE(Count()->text(), QStringLiteral("3 / 3 件"));
        QTest::keyClick(ui().Memo2, Qt::Key_F3);
        QTRY_COMPARE(SelectionStart(ui().Memo2), 0);
        QTest::keyClick(ui().Memo2, Qt::Key_F3, Qt::ShiftModifier);
        QTRY_COMPARE(SelectionStart(ui().Memo2), 23);
        // All three, on the one line shown, are marked.
        QCOMPARE(ui().Memo2->extraSelections().size(), 3);

        // Ctrl+F in the bar selects the pattern's text; Esc closes and the box has the focus.
        Pattern()->setFocus();
        Pattern()->deselect();
        QTest::keyClick(Pattern(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(Pattern()->selectedText(), QStringLiteral("alpha"));
        QTest::keyClick(Pattern(), Qt::Key_Escape);
        QTRY_VERIFY(!Bar()->isVisible());
        QTRY_VERIFY(ui().Memo2->hasFocus());
        QVERIFY(ui().Memo2->extraSelections().isEmpty());

        // Ctrl+F in another box moves the bar there.
        ui().Memo1->setPlainText(QStringLiteral("x alpha"));
        Find(ui().Memo1, QString());
        QCOMPARE(Bar()->Served(), ui().Memo1);
        QTRY_COMPARE(Count()->text(), QStringLiteral("1 / 1 件"));
        QCOMPARE(SelectionStart(ui().Memo1), 2);
    }

    // A box above the editor's size shows its text in a large view: the same find there.
    void aLargeBoxIsSearchedInItsView() {
        std::string text(std::size_t(3) << 20, '.');
        const std::size_t places[] = {1000, std::size_t(2) << 20, (std::size_t(3) << 20) - 100};
        for (std::size_t place : places)
            text.replace(place, 6, "needle");
        ui().Memo2->ReplaceText(std::string(text));
        QVERIFY(ui().Memo2->IsLazy());
        TLazyTextView* view = ui().Memo2->LazyView();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(Pattern()->hasFocus());
        QTest::keyClicks(Pattern(), QStringLiteral("needle"));
        QTRY_COMPARE(Count()->text(), QStringLiteral("1 / 3 件"));
        QCOMPARE(view->SelectionStartByte(), places[0]);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F3);
        QTRY_COMPARE(view->SelectionStartByte(), places[1]);
        QTest::keyClick(view, Qt::Key_F3, Qt::ShiftModifier);
        QTRY_COMPARE(view->SelectionStartByte(), places[0]);
        QTest::keyClick(view, Qt::Key_F3, Qt::ShiftModifier);
        QTRY_COMPARE(view->SelectionStartByte(), places[2]);
        QCOMPARE(Count()->text(), QStringLiteral("3 / 3 件"));
    }

    // A match far beyond what the view has indexed is selected when the view's slices get
    // there, not by indexing up to it at once (a gigabyte would hold the window for a
    // second): the selection is pending while the index is incomplete.
    void aFarMatchWaitsForTheIndex() {
        std::string text;
        for (int line = 0; line < 1200000; ++line)
            text += "short line of output\n";
        const std::size_t place = text.size() - 30;
        text.replace(place, 6, "needle");
        ui().Memo2->ReplaceText(std::move(text));
        TLazyTextView* view = ui().Memo2->LazyView();
        QVERIFY(view && !view->Text().Complete());
        view->SelectBytes(place, 6);
        QVERIFY2(!view->Text().Complete(), "the selection indexed the whole text at once");
        QCOMPARE(view->SelectionStartByte(), place);
        QTRY_VERIFY(view->Text().Complete());
        QTRY_VERIFY(view->HasSelection());
        QCOMPARE(view->SelectionStartByte(), place);
    }

    void anInvalidPatternIsShownInRed() {
        ui().Memo2->ReplaceText("(a)\n");
        Find(ui().Memo2, QString());
        Check("CheckBox7")->click();
        QTest::keyClicks(Pattern(), QStringLiteral("("));
        QTRY_VERIFY(!Count()->text().isEmpty());
        QCOMPARE(Count()->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(!ui().Memo2->textCursor().hasSelection());
        Check("CheckBox7")->click();
        QTRY_COMPARE(Count()->text(), QStringLiteral("1 / 1 件"));
        QVERIFY(Count()->palette().color(QPalette::WindowText) != QColor(Qt::red));
    }

    // The bar is no dialog: it opens, counts and closes by Esc while a job runs on (Esc
    // elsewhere would stop the job).
    void theBarLeavesARunningJobRunning() {
        ui().Edit1->setText(QStringLiteral(HELPER_WRITE_FOREVER));
        QString countWhileRunning;
        bool closedWhileRunning = false;
        bool runningAfterEsc = false;
        int step = 0;
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [&] {
            if (window_->Jobs().Count() != 1)
                return;
            if (step == 0) {
                ui().Memo2->setFocus();
                QTest::keyClick(ui().Memo2, Qt::Key_F, Qt::ControlModifier);
                QTest::keyClicks(Pattern(), QStringLiteral("y"));
                step = 1;
            } else if (step == 1 && Count()->text().startsWith(QStringLiteral("1 / "))) {
                countWhileRunning = Count()->text();
                QTest::keyClick(Pattern(), Qt::Key_Escape);
                closedWhileRunning = !Bar()->isVisible();
                runningAfterEsc = window_->Jobs().Any();
                step = 2;
                poll->stop();
                ui().Button11->click();
            }
        });
        poll->start(20);
        ui().Button7->click();
        QVERIFY(countWhileRunning.endsWith(QStringLiteral(" 件")));
        QVERIFY(closedWhileRunning);
        QVERIFY(runningAfterEsc);
        QCOMPARE(window_->StatusText(), QStringLiteral("停止しました"));
    }

    // A real child writes the lines while the bar filters them; the box cannot be edited
    // while the filter shows, and comes back whole when it is off.
    void theFilterShowsTheMatchingLinesOfARun() {
        std::string input;
        std::string expected;
        for (int line = 1; line <= 5000; ++line) {
            std::string text = "row " + std::to_string(line) + (line % 250 == 0 ? " hit" : "");
            input += text + "\n";
            if (line % 250 == 0)
                expected += std::to_string(line) + ":" + text + "\n";
        }
        ui().Memo1->setPlainText(QString::fromStdString(input));
        Find(ui().Memo2, QStringLiteral("hit"));
        Check("CheckBox8")->click();
        TLazyTextView* filter = window_->FilterView("Memo2");
        QVERIFY(filter);
        QVERIFY(filter->isVisible());

        ui().Edit1->setText(QStringLiteral(HELPER_ECHO_STDIN));
        ui().Button7->click();
        QCOMPARE(dialogs_.Messages.size(), std::size_t(1));
        QTRY_COMPARE(QString::fromStdString(window_->FilterView("Memo2")->ReadAll()),
                     QString::fromStdString(expected));
        QTRY_COMPARE(Count()->text(), QStringLiteral("20 件"));

        // Read-only: typing in the box goes to the filter, which takes no edits.
        filter = window_->FilterView("Memo2");
        ui().Memo2->setFocus();
        QTRY_VERIFY(filter->hasFocus());
        QTest::keyClicks(filter, QStringLiteral("typed"));
        QCOMPARE(TForm1::BoxText(*ui().Memo2), QString::fromStdString(input));

        Check("CheckBox8")->click();
        QVERIFY(!window_->FilterView("Memo2"));
        QCOMPARE(TForm1::BoxText(*ui().Memo2), QString::fromStdString(input));
        ui().Memo2->setFocus();
        QTest::keyClicks(ui().Memo2, QStringLiteral("z"));
        QCOMPARE(TForm1::BoxText(*ui().Memo2).size(), static_cast<qsizetype>(input.size() + 1));
    }
};

QTEST_MAIN(WindowFindTest)
#include "tst_window_find.moc"
