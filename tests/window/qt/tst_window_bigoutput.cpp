// Execute with an output large enough for the output box's lazy view: the box shows it
// whole, an equal run leaves it alone, the keys scroll and copy, and edits happen in the
// view itself, which stays the box's display.
#include "tst_window_support.h"

#include "ExecuteJob.h"
#include "LazyTextView.h"
#include "TMemo.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

namespace {

// Above TMemo::kLazyThreshold; the helper's pattern holds every byte value, so the text
// has many lines, hidden controls and escapes, and bytes that are not UTF-8.
constexpr std::size_t kSize = 8u << 20;

QString Shown(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

class WindowBigOutputTest : public QObject {
    Q_OBJECT

  private:
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    QString output_ = TerminalShown(Pattern(kSize));

    Form1Widgets& ui() { return window_->Controls(); }
    void Execute(std::size_t size) {
        ui().Edit1->setText(QStringLiteral(HELPER_WRITE_STREAMS));
        ui().Edit2->setText(QStringLiteral("out=%1 ").arg(size) + HexStep("errhex", "error\n"));
        ui().Button7->click();
        // What is left to show after the run's end is shown in the timer's ticks.
        QVERIFY(QTest::qWaitFor([this] { return !ui().Memo2->IsLive() && !ui().Memo3->IsLive(); },
                                60000));
    }
    TLazyTextView* View() { return ui().Memo2->LazyView(); }
    QWidget* FocusOnOutput() {
        ui().Memo2->setFocus();
        return QApplication::focusWidget();
    }

  private slots:
    void init() {
        dialogs_ = ScriptedDialogs();
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        Execute(kSize);
        // A run slower than the first live update leaves the box following the end, a
        // faster one at the top: the cases start from the top, with the text indexed. The
        // index is completed while the event loop runs: the scroll bar steps through the
        // lines (one LF in every 256 bytes, none at the end; a CR goes back to the start
        // of its line).
        QVERIFY(ui().Memo2->IsLazy());
        QTRY_COMPARE(View()->verticalScrollBar()->maximum(), static_cast<int>(kSize / 256));
        QTest::keyClick(View(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(View()->verticalScrollBar()->value(), 0);
    }
    void cleanup() { window_.reset(); }

    void theBoxShowsTheWholeOutput() {
        QVERIFY(dialogs_.Errors.empty());
        QVERIFY(ui().Memo2->IsLazy());
        QVERIFY(!output_.contains(QChar(0)) && !output_.contains(QChar(0x1b)));
        QVERIFY(output_.contains(QChar::ReplacementCharacter));
        // The end message may come while the rest is still being decoded: the box fills
        // in behind it.
        QCOMPARE(dialogs_.Messages.size(), std::size_t(1));
        QCOMPARE(TForm1::BoxText(*ui().Memo2), output_);
        QCOMPARE(TForm1::BoxText(*ui().Memo3), QStringLiteral("error\n"));
        QVERIFY(!ui().Memo3->IsLazy());
        QVERIFY(View()->isVisible());
        QVERIFY(View()->verticalScrollBar()->isVisible());
        QVERIFY(View()->horizontalScrollBar()->isVisible());
    }

    // Whether the box followed the new run's output or was left alone, an equal run
    // ends with the box at the end where the user left it.
    void anEqualRunLeavesTheBoxAlone() {
        QWidget* view = FocusOnOutput();
        QCOMPARE(view, View());
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        const int scrolled = View()->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        Execute(kSize);
        QCOMPARE(TForm1::BoxText(*ui().Memo2), output_);
        QTRY_COMPARE(View()->verticalScrollBar()->value(), scrolled);
        // A different large text replaces it.
        Execute(kSize + 1);
        QCOMPARE(TForm1::BoxText(*ui().Memo2), TerminalShown(Pattern(kSize + 1)));
        // A small one goes into the editor.
        Execute(300);
        QVERIFY(!ui().Memo2->IsLazy());
        QCOMPARE(TForm1::BoxText(*ui().Memo2), TerminalShown(Pattern(300)));
    }

    void theKeysScroll() {
        QWidget* view = FocusOnOutput();
        QScrollBar* bar = View()->verticalScrollBar();
        QTest::keyClick(view, Qt::Key_PageDown);
        const int page = bar->value();
        QVERIFY(page > 0);
        QTest::keyClick(view, Qt::Key_PageUp);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(bar->value() > page);
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(bar->value(), 0);
        QVERIFY(ui().Memo2->IsLazy());
    }

    void typingEditsTheView_data() {
        QTest::addColumn<bool>("atEnd");
        QTest::newRow("at the start") << false;
        QTest::newRow("after Ctrl+End") << true;
    }
    void typingEditsTheView() {
        QFETCH(bool, atEnd);
        QWidget* view = FocusOnOutput();
        if (atEnd)
            QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_X);
        QVERIFY(ui().Memo2->IsLazy());
        QCOMPARE(QApplication::focusWidget(), View());
        const QString expected = atEnd ? output_ + u'x' : u'x' + output_;
        QCOMPARE(TForm1::BoxText(*ui().Memo2), expected);
        QVERIFY(ui().Memo2->document()->isEmpty());
        // The view goes on taking keys.
        QTest::keyClick(view, Qt::Key_Backspace);
        QCOMPARE(TForm1::BoxText(*ui().Memo2), output_);
    }

    // Keys and clicks that edit nothing reach neither the view's text nor the editor
    // hidden under it.
    void otherKeysAndClicksLeaveTheText() {
        QWidget* view = FocusOnOutput();
        const std::pair<int, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_K, Qt::ControlModifier}, {Qt::Key_Left, {}}, {Qt::Key_Home, {}},
            {Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_F2, {}},   {Qt::Key_Escape, {}},
        };
        for (const auto& [key, modifiers] : keys)
            QTest::keyClick(view, static_cast<Qt::Key>(key), modifiers);
        for (Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton})
            QTest::mouseClick(View()->viewport(), button, {}, QPoint(10, 10));
        // The menu is the box's own over the view, never the hidden editor's (its Paste
        // would replace the text); closed, it changes nothing.
        for (auto reason : {QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}) {
            QString shown;
            QTimer::singleShot(0, this, [&shown] {
                if (QWidget* popup = QApplication::activePopupWidget()) {
                    shown = popup->objectName();
                    popup->close();
                }
            });
            QContextMenuEvent menu(reason, QPoint(10, 10), View()->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(reason == QContextMenuEvent::Mouse ? View()->viewport() : view,
                                    &menu);
            QCOMPARE(shown, QStringLiteral("Memo2Menu"));
        }
        QVERIFY(ui().Memo2->IsLazy());
        QCOMPARE(TForm1::BoxText(*ui().Memo2), output_);
        QVERIFY(ui().Memo2->document()->isEmpty());
    }

    void aDropIsAnEdit() {
        QWidget* area = View()->viewport();
        QMimeData data;
        data.setText(QStringLiteral("dropped"));
        const QPoint at(2, 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
        QVERIFY(ui().Memo2->IsLazy());
        QString edited = TForm1::BoxText(*ui().Memo2);
        QVERIFY(edited.startsWith(QStringLiteral("dropped")));
        QCOMPARE(edited.remove(0, 7), output_);
    }

    void selectAllAndCopy() {
        QWidget* view = FocusOnOutput();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), output_);
        QVERIFY(ui().Memo2->IsLazy());
    }

    void tabPassesThroughTheView() {
        ui().Memo1->setFocus();
        QTest::keyClick(ui().Memo1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), View());
        QTest::keyClick(View(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ui().Memo3);
        QTest::keyClick(ui().Memo3, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), View());
        QTest::keyClick(View(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), ui().Memo1);
    }

    // One line far longer than a piece, of three-byte characters: the pieces it is cut
    // into start on whole characters, and an edit lands where it was clicked.
    void aLongLineIsCutOnWholeCharacters() {
        std::string line;
        while (line.size() <= TMemo::kLazyThreshold)
            line += "日本語\xff";
        const QString text = Shown(line);
        QVERIFY(ui().Memo3->ReplaceText(std::string(line)));
        QVERIFY(ui().Memo3->IsLazy());
        TLazyTextView* view = ui().Memo3->LazyView();
        ui().Memo3->setFocus();
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(view, Qt::Key_PageDown);
        QVERIFY(view->verticalScrollBar()->value() > 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(30, 5));
        QTest::keyClick(view, Qt::Key_Y);
        QVERIFY(ui().Memo3->IsLazy());
        QString edited = TForm1::BoxText(*ui().Memo3);
        const qsizetype at = edited.indexOf(u'y');
        // Past the first piece (1024 bytes hold about 410 characters of this line).
        QVERIFY(at > static_cast<qsizetype>(TLazyTextView::kMaxPieceBytes / 2));
        QCOMPARE(edited.remove(at, 1), text);
    }

    void aDraggedSelectionIsCopied() {
        QWidget* view = FocusOnOutput();
        QWidget* area = View()->viewport();
        QGuiApplication::clipboard()->clear();
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(2, 2));
        const QPoint to(area->width() / 2, area->height() - 2);
        QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QTest::mouseRelease(area, Qt::LeftButton, {}, to);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY(copied.size() > 10);
        QVERIFY(output_.startsWith(copied));
    }
};

QTEST_MAIN(WindowBigOutputTest)
#include "tst_window_bigoutput.moc"
