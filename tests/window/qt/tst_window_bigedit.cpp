// Editing an output box that holds a large text: the edits happen in the lazy view at its
// text cursor, show there, reach the box's text, and leave the line index as it would be
// built afresh over the edited text; a finished capture spilled to its file is edited the
// same way, and a new run replaces an edited box.
#include "tst_window_support.h"

#include "ExecuteJob.h"
#include "LazyTextView.h"
#include "OutputCapture.h"
#include "TMemo.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <random>
#include <vector>

namespace {

QString Shown(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Lines "line 1" ... "line N", each ending in LF: above the box's lazy threshold.
constexpr int kLines = 200000;

std::string Lines(int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// Where line `number` (from 1) of `text` starts.
std::size_t LineStart(const std::string& text, int number) {
    std::size_t at = 0;
    for (int line = 1; line < number; ++line)
        at = text.find('\n', at) + 1;
    return at;
}

struct Keys {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers = {};
    int Times = 1;
};

} // namespace

class WindowBigEditTest : public QObject {
    Q_OBJECT

  private:
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    std::string text_;

    TMemo* Box() { return window_->Controls().Memo2; }
    TLazyTextView* View() { return Box()->LazyView(); }
    QScrollBar* Bar() { return View()->verticalScrollBar(); }
    void Press(std::initializer_list<Keys> keys) {
        for (const Keys& key : keys) {
            for (int i = 0; i < key.Times; ++i)
                QTest::keyClick(View(), key.Key, key.Modifiers);
        }
    }
    // Each character typed as a key of its own (also those not on the test's keyboard).
    void Type(const QString& text) {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, View(), Qt::Key_unknown, QString(c), {});
    }
    // The cursor at the start of line `number`.
    void ToLine(int number) {
        Press({{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Down, {}, number - 1}});
    }
    QString CopiedRow() {
        Press({{Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_C, Qt::ControlModifier}});
        return QGuiApplication::clipboard()->text();
    }
    // The view's index is the one a fresh view builds over the same text: as many pieces,
    // and the scroll bar's values lead to the same pieces.
    void ExpectIndexAsFresh() {
        TLazyTextView fresh;
        fresh.resize(View()->size());
        fresh.SetBytes(View()->ReadAll());
        QTest::keyClick(&fresh, Qt::Key_End, Qt::ControlModifier);
        // The view may still be indexing what follows an edit.
        QTRY_COMPARE(Bar()->maximum(), fresh.verticalScrollBar()->maximum());
        const int last = Bar()->maximum();
        for (int value : {0, 1, last / 3, last / 2, last - 1, last}) {
            if (value < 0)
                continue;
            Bar()->setValue(value);
            fresh.verticalScrollBar()->setValue(value);
            QCOMPARE(View()->TopStart(), fresh.TopStart());
        }
    }

  private slots:
    void init() {
        dialogs_ = ScriptedDialogs();
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        text_ = Lines(1, kLines);
        QVERIFY(Box()->ReplaceText(std::string(text_)));
        QVERIFY(Box()->IsLazy());
        QTRY_COMPARE(Bar()->maximum(), kLines);
        Box()->setFocus();
        QCOMPARE(QApplication::focusWidget(), View());
    }
    void cleanup() { window_.reset(); }

    // Typed text shows at the cursor, in the row the view shows, and the box's text has it.
    void typingShowsAtTheCursor() {
        ToLine(3);
        Press({{Qt::Key_End}});
        Type(QStringLiteral("abc日本"));
        text_.insert(LineStart(text_, 4) - 1, "abc日本");
        QCOMPARE(Box()->Text(), Shown(text_));
        QCOMPARE(CopiedRow(), QStringLiteral("line 3abc日本"));
        QVERIFY(View()->Edited());
        QVERIFY(Box()->document()->isEmpty());
        // At the end of the text, the view scrolls to the cursor.
        Press({{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier}});
        QCOMPARE(Bar()->value(), 0);
        Press({{Qt::Key_End, Qt::ControlModifier}});
        Press({{Qt::Key_Up}});
        QCOMPARE(Bar()->value(), Bar()->maximum() - Bar()->pageStep() + 1);
        QTest::keyClick(View(), Qt::Key_Z);
        text_.insert(LineStart(text_, kLines), "z");
        QCOMPARE(Box()->Text(), Shown(text_));
        QVERIFY(View()->ShowsEnd());
        ExpectIndexAsFresh();
    }

    // Typing goes back to where it was after something was typed elsewhere: each text
    // stays where it was typed.
    void typingBackAfterTypingElsewhere() {
        ToLine(2);
        Press({{Qt::Key_Right, {}, 2}});
        Type(QStringLiteral("abc"));
        ToLine(4);
        Press({{Qt::Key_Right, {}, 2}});
        Type(QStringLiteral("X"));
        ToLine(2);
        Press({{Qt::Key_Right, {}, 5}});
        Type(QStringLiteral("Y"));
        text_.insert(LineStart(text_, 4) + 2, "X");
        text_.insert(LineStart(text_, 2) + 2, "abcY");
        QCOMPARE(CopiedRow(), QStringLiteral("liabcY"));
        QCOMPARE(Box()->Text(), Shown(text_));
        ExpectIndexAsFresh();
    }

    // The cursor is drawn while the view has the focus, and only then.
    void theCursorIsDrawnWithTheFocus() {
        ToLine(2);
        Press({{Qt::Key_Right, {}, 3}});
        const QImage focused = View()->viewport()->grab().toImage();
        window_->Controls().Memo1->setFocus();
        QVERIFY(!View()->hasFocus());
        const QImage unfocused = View()->viewport()->grab().toImage();
        QVERIFY(focused != unfocused);
        // Where they differ: a thin upright stroke on the cursor's row.
        int left = focused.width(), right = -1, top = focused.height(), bottom = -1;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        const int rowHeight = QFontMetrics(View()->font()).lineSpacing();
        QVERIFY2(right - left <= 3, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
        QVERIFY(top >= rowHeight && bottom < 2 * rowHeight + 8);
        QVERIFY(left > QFontMetrics(View()->font()).horizontalAdvance(QStringLiteral("li")));
    }

    // The arrows move by characters and rows, across line breaks; Home and End to the
    // row's ends.
    void theArrowsMoveTheCursor() {
        ToLine(2);
        Press({{Qt::Key_Left}, {Qt::Key_Left}});
        QTest::keyClick(View(), Qt::Key_A);
        Press({{Qt::Key_Right, {}, 3}, {Qt::Key_Down}});
        QTest::keyClick(View(), Qt::Key_B);
        Press({{Qt::Key_End}});
        QTest::keyClick(View(), Qt::Key_C);
        text_.insert(LineStart(text_, 4) - 1, "c");
        text_.insert(LineStart(text_, 3) + 1, "b");
        text_.insert(LineStart(text_, 2) - 2, "a");
        QCOMPARE(Box()->Text(), Shown(text_));
        ExpectIndexAsFresh();
    }

    // BackSpace at a line's start and Delete at its end join two lines; Enter parts them.
    void deletingALineBreak_data() {
        QTest::addColumn<bool>("backSpace");
        QTest::newRow("BackSpace at a line's start") << true;
        QTest::newRow("Delete at a line's end") << false;
    }
    void deletingALineBreak() {
        QFETCH(bool, backSpace);
        ToLine(5);
        if (backSpace)
            Press({{Qt::Key_Backspace}});
        else
            Press({{Qt::Key_End}, {Qt::Key_Delete}});
        const std::string original = text_;
        const std::size_t lineBreak = LineStart(text_, backSpace ? 5 : 6) - 1;
        text_.erase(lineBreak, 1);
        QCOMPARE(Box()->Text(), Shown(text_));
        QCOMPARE(Bar()->maximum(), kLines - 1);
        QCOMPARE(CopiedRow(), backSpace ? QStringLiteral("line 4") : QStringLiteral("line 5"));
        ExpectIndexAsFresh();
        // Back to where the line break was (the copy selected the row's start).
        ToLine(backSpace ? 4 : 5);
        Press({{Qt::Key_End}, {Qt::Key_Left, {}, backSpace ? 6 : 6}});
        Press({{Qt::Key_Return}});
        QCOMPARE(Box()->Text(), Shown(original));
        QCOMPARE(Bar()->maximum(), kLines);
        ExpectIndexAsFresh();
    }

    void selectAllThenBackSpaceEmptiesTheBox() {
        Press({{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Backspace}});
        QVERIFY(Box()->IsLazy());
        QCOMPARE(Box()->Text(), QString());
        QCOMPARE(Bar()->maximum(), 0);
        Type(QStringLiteral("new"));
        QCOMPARE(Box()->Text(), QStringLiteral("new"));
        ExpectIndexAsFresh();
    }

    void aSelectionIsReplacedByTyping() {
        ToLine(10);
        Press({{Qt::Key_Down, Qt::ShiftModifier, 3}, {Qt::Key_Right, Qt::ShiftModifier, 4}});
        QTest::keyClick(View(), Qt::Key_Z);
        const std::size_t from = LineStart(text_, 10);
        text_.replace(from, LineStart(text_, 13) + 4 - from, "z");
        QCOMPARE(Box()->Text(), Shown(text_));
        QCOMPARE(Bar()->maximum(), kLines - 3);
        ExpectIndexAsFresh();
    }

    // Pasted line breaks of every kind become LF; a cut row goes to the clipboard.
    void pasteAndCut() {
        QGuiApplication::clipboard()->setText(QStringLiteral("p1\r\np2\rp3\n"));
        ToLine(2);
        Press({{Qt::Key_V, Qt::ControlModifier}});
        text_.insert(LineStart(text_, 2), "p1\np2\np3\n");
        QCOMPARE(Box()->Text(), Shown(text_));
        Press({{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Up}});
        Press({{Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_X, Qt::ControlModifier}});
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("line %1").arg(kLines));
        const std::size_t cut = LineStart(text_, kLines + 3);
        text_.erase(cut, text_.find('\n', cut) - cut);
        QCOMPARE(Box()->Text(), Shown(text_));
        ExpectIndexAsFresh();
    }

    // Ctrl+Z undoes typing (one step per run), BackSpace, a paste over a selection and the
    // whole text replaced; Ctrl+Y and Ctrl+Shift+Z redo them: each step gives back
    // exactly the bytes of its state, the cursor after the text it put back.
    void undoAndRedoAtAnySize() {
        std::vector<std::string> states{text_};
        ToLine(5);
        Press({{Qt::Key_End}});
        Type(QStringLiteral("abc日"));
        Press({{Qt::Key_Backspace}});
        text_.insert(LineStart(text_, 6) - 1, "abc");
        states.push_back(text_);
        QGuiApplication::clipboard()->setText(QStringLiteral("P\r\nQ"));
        ToLine(10);
        Press({{Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_V, Qt::ControlModifier}});
        const std::size_t line10 = LineStart(text_, 10);
        text_.replace(line10, text_.find('\n', line10) - line10, "P\nQ");
        states.push_back(text_);
        ToLine(2);
        Press({{Qt::Key_Delete}});
        text_.erase(LineStart(text_, 2), 1);
        states.push_back(text_);
        Press({{Qt::Key_A, Qt::ControlModifier}});
        Type(QStringLiteral("x"));
        states.push_back("x");
        QCOMPARE(View()->ReadAll(), states.back());

        for (std::size_t n = states.size() - 1; n-- > 0;) {
            Press({{Qt::Key_Z, Qt::ControlModifier}});
            QCOMPARE(View()->ReadAll(), states[n]);
        }
        Press({{Qt::Key_Z, Qt::ControlModifier}}); // nothing left to undo
        QCOMPARE(View()->ReadAll(), states.front());
        QVERIFY(Box()->IsLazy());
        const Keys redoKeys[] = {{Qt::Key_Y, Qt::ControlModifier},
                                 {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}};
        for (std::size_t n = 1; n < states.size(); ++n) {
            QTest::keyClick(View(), redoKeys[n % 2].Key, redoKeys[n % 2].Modifiers);
            QCOMPARE(View()->ReadAll(), states[n]);
        }
        Press({{Qt::Key_Y, Qt::ControlModifier}}); // nothing left to redo
        QCOMPARE(View()->ReadAll(), states.back());

        // Undone back to before the typing, the cursor stands where the typed text was.
        Press({{Qt::Key_Z, Qt::ControlModifier, 4}});
        QCOMPARE(View()->ReadAll(), states.front());
        Type(QStringLiteral("!"));
        text_ = states.front();
        text_.insert(LineStart(text_, 6) - 1, "!");
        QCOMPARE(View()->ReadAll(), text_);
        ExpectIndexAsFresh();
    }

    // What an input method commits is typed; what it only composes is not yet.
    void anInputMethodTypes() {
        ToLine(2);
        QInputMethodEvent composing(QStringLiteral("かな"), {});
        QApplication::sendEvent(View(), &composing);
        QCOMPARE(Box()->Text(), Shown(text_));
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("仮名"));
        QApplication::sendEvent(View(), &committed);
        text_.insert(LineStart(text_, 2), "仮名");
        QCOMPARE(Box()->Text(), Shown(text_));
    }

    // A finished capture beyond a small memory limit lives in its file: edits near its
    // end and across the boundary to memory are kept as pieces over the file.
    void editsOverASpilledCapture() {
        const std::size_t limit = 4096;
        auto capture = std::make_shared<OutputCapture>(limit);
        Box()->BeginLive(capture);
        for (int batch = 0; batch < 40; ++batch) {
            const std::string lines = Lines(batch * 5000 + 1, 5000);
            QVERIFY(capture->Append(lines.data(), lines.size()));
            Box()->LiveUpdate();
        }
        capture->Finish();
        Box()->EndLive();
        QVERIFY(capture->Spilled());
        QVERIFY(Box()->IsLazy());
        QCOMPARE(View()->Capture(), capture);
        Press({{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Backspace, {}, 2}});
        QTest::keyClick(View(), Qt::Key_X);
        Press({{Qt::Key_Up}, {Qt::Key_End}, {Qt::Key_Return}});
        Type(QStringLiteral("mid"));
        text_.erase(text_.size() - 2);
        text_ += 'x';
        text_.insert(LineStart(text_, kLines) - 1, "\nmid");
        QCOMPARE(Box()->Text(), Shown(text_));
        // The line across the boundary between memory and file loses its line break.
        const int boundaryLine =
            static_cast<int>(
                std::count(text_.begin(), text_.begin() + static_cast<long>(limit), '\n')) +
            1;
        ToLine(boundaryLine + 1);
        Press({{Qt::Key_Backspace}});
        text_.erase(LineStart(text_, boundaryLine + 1) - 1, 1);
        QCOMPARE(Box()->Text(), Shown(text_));
        // Two line breaks fewer, one more.
        QCOMPARE(Bar()->maximum(), kLines - 1);
        ExpectIndexAsFresh();
    }

    // A run after an edit replaces the box, also with the text it held before the edit.
    void aRunAfterAnEditReplacesTheBox() {
        QTest::keyClick(View(), Qt::Key_X);
        QVERIFY(Box()->ReplaceText(std::string(text_)));
        QVERIFY(!View()->Edited());
        QCOMPARE(Box()->Text(), Shown(text_));
        QTest::keyClick(View(), Qt::Key_Y);
        const std::size_t size = 2u << 20;
        window_->Controls().Edit1->setText(QStringLiteral(HELPER_WRITE_STREAMS));
        window_->Controls().Edit2->setText(QStringLiteral("out=%1").arg(size));
        window_->Controls().Button7->click();
        QVERIFY(dialogs_.Errors.empty());
        // What is left to show after the run's end is shown in the timer's ticks.
        QVERIFY(QTest::qWaitFor([this] { return !Box()->IsLive(); }, 60000));
        QVERIFY(!View()->Edited());
        QCOMPARE(Box()->Text(), TerminalShown(Pattern(size)));
    }

    // A long line of three-byte characters is cut before the character that crosses
    // 1 KiB; a character typed at that cut moves it, and with it the piece before.
    void anEditWhereALongLineIsCut() {
        std::string text;
        for (int i = 0; i < 1000; ++i)
            text += "日";
        text += '\n';
        while (text.size() <= TMemo::kLazyThreshold)
            text += Lines(1, 1000);
        QVERIFY(Box()->ReplaceText(std::move(text)));
        Box()->setFocus();
        Press({{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Right, {}, 341}});
        QTest::keyClick(View(), Qt::Key_A);
        QVERIFY(Box()->Text().startsWith(QString(341, QChar(0x65E5)) + u'a' + QChar(0x65E5)));
        ExpectIndexAsFresh();
    }

    // An edit in a long first line right after the text came, before the index has
    // reached the line's end: the index goes on from the edit as if built afresh.
    void anEditBeforeTheIndexReachesTheLinesEnd_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<int>("removed");
        QTest::newRow("a character") << int(Qt::Key_Q) << QStringLiteral("q") << 0;
        QTest::newRow("a line break") << int(Qt::Key_Return) << QStringLiteral("\n") << 0;
        QTest::newRow("a deletion") << int(Qt::Key_Delete) << QString() << 1;
    }
    void anEditBeforeTheIndexReachesTheLinesEnd() {
        QFETCH(int, key);
        QFETCH(QString, inserted);
        QFETCH(int, removed);
        std::string text = std::string(3u << 20, 'x') + "\n" + Lines(1, 1000);
        text_ = text;
        QVERIFY(Box()->ReplaceText(std::move(text)));
        Box()->setFocus();
        // No event has been handled since: the line's pieces are not all indexed yet.
        QVERIFY(Bar()->maximum() < int((3u << 20) / TLazyTextView::kMaxPieceBytes));
        Press({{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Right, {}, 10}});
        QTest::keyClick(View(), Qt::Key(key));
        text_.replace(10, static_cast<std::size_t>(removed), inserted.toStdString());
        QCOMPARE(Box()->Text(), Shown(text_));
        ExpectIndexAsFresh();
    }

    // Edits of every kind in many places, over short lines and lines far longer than a
    // piece (of one-, two- and three-byte characters): the index stays as if built
    // afresh.
    void theIndexStaysAsIfBuiltAfresh() {
        std::string text = Lines(1, 3000);
        text.insert(LineStart(text, 100), std::string(5000, 'x') + "\n");
        std::string wide;
        while (wide.size() < 4000)
            wide += "日本é";
        text.insert(LineStart(text, 200), wide + "\n");
        while (text.size() <= TMemo::kLazyThreshold)
            text += Lines(1, 1000);
        QVERIFY(Box()->ReplaceText(std::move(text)));
        Box()->setFocus();
        std::mt19937 random(12);
        const auto pick = [&random](int count) {
            return static_cast<int>(random() % static_cast<unsigned>(count));
        };
        for (int round = 0; round < 120; ++round) {
            ToLine(95 + pick(110));
            Press({{Qt::Key_Right, {}, pick(12)}});
            switch (pick(6)) {
            case 0:
                QTest::keyClick(View(), Qt::Key_A);
                break;
            case 1:
                Type(QStringLiteral("é日"));
                break;
            case 2:
                Press({{Qt::Key_Return}});
                break;
            case 3:
                Press({{Qt::Key_Backspace}});
                break;
            case 4:
                Press({{Qt::Key_Delete}});
                break;
            default:
                Press({{Qt::Key_Down, Qt::ShiftModifier, pick(3)},
                       {Qt::Key_Right, Qt::ShiftModifier, pick(1500)}});
                QTest::keyClick(View(), Qt::Key_Q);
                break;
            }
            if (round % 20 == 19)
                ExpectIndexAsFresh();
        }
        ExpectIndexAsFresh();
    }
};

QTEST_MAIN(WindowBigEditTest)
#include "tst_window_bigedit.moc"
