// An output box showing a job's output capture while it grows: the box follows the end
// unless the user scrolled up, stays read-only while live, and at the end holds exactly
// the captured text (the editor for a small one, the view over the capture for a large
// one, nothing for none); a capture spilled to its file reads across the boundary and is
// edited over the file once finished. A decoded output's unfinished line is replaced in
// place as it changes.
#include "tst_window_support.h"

#include "DecodedOutput.h"
#include "LazyTextView.h"
#include "OutputCapture.h"
#include "TMemo.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

namespace {

QString Shown(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Lines "line 1" ... "line N", each ending in LF.
std::string Lines(int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

} // namespace

class WindowLiveOutputTest : public QObject {
    Q_OBJECT

  private:
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    std::shared_ptr<OutputCapture> capture_;
    std::string sent_;

    TMemo* Box() { return window_->Controls().Memo2; }
    TLazyTextView* View() { return Box()->LazyView(); }
    QScrollBar* Bar() { return View()->verticalScrollBar(); }
    // Appends `bytes` to the capture and lets the box show them.
    void Arrive(const std::string& bytes) {
        QVERIFY(capture_->Append(bytes.data(), bytes.size()));
        sent_ += bytes;
        Box()->LiveUpdate();
    }
    void Live(std::size_t memoryLimit = OutputCapture::kDefaultMemoryLimit) {
        capture_ = std::make_shared<OutputCapture>(memoryLimit);
        sent_.clear();
        Box()->BeginLive(capture_);
    }
    void Finish() {
        capture_->Finish();
        Box()->EndLive();
    }
    void CopyAll() {
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(View(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(View(), Qt::Key_C, Qt::ControlModifier);
    }

  private slots:
    void init() {
        dialogs_ = ScriptedDialogs();
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        Box()->ReplaceText("previous run\n");
    }
    void cleanup() {
        window_.reset();
        capture_.reset();
    }

    void theBoxKeepsItsTextUntilTheFirstBytes() {
        Live();
        Box()->LiveUpdate();
        QVERIFY(!Box()->IsLazy());
        QCOMPARE(Box()->Text(), QStringLiteral("previous run\n"));
        Arrive("first");
        QVERIFY(Box()->IsLazy());
        QCOMPARE(Box()->Text(), QStringLiteral("first"));
        // A line arriving in parts, a CR LF cut between two chunks.
        Arrive(" line\r");
        Arrive("\nsecond\r\n");
        QCOMPARE(Box()->Text(), QStringLiteral("first line\nsecond\n"));
        QCOMPARE(Bar()->maximum(), 2);
    }

    // A progress line redrawn with CR: the box shows its latest state only, also when the
    // line was far longer than the screen and the view stood within it.
    void aDecodedUnfinishedLineIsReplacedInPlace() {
        auto raw = std::make_shared<OutputCapture>(OutputCapture::kDefaultMemoryLimit,
                                                   DefaultSpillLimits(),
                                                   OutputCapture::LineBreaks::AsReceived);
        auto decoded = std::make_shared<DecodedOutput>(raw, TerminalOptions{});
        const auto arrive = [&](const std::string& bytes) {
            QVERIFY(raw->Append(bytes.data(), bytes.size()));
            while (decoded->CatchUp(1u << 20)) {
            }
            Box()->LiveUpdate();
        };
        Box()->BeginDecoded(decoded);
        arrive("done\n" + std::string(20000, 'x'));
        QVERIFY(Box()->IsLazy());
        QTest::keyClick(View(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(View()->TopStart() > 5);
        // Scrolled up into the long line: the view no longer follows the end.
        QTest::keyClick(View(), Qt::Key_PageUp);
        QVERIFY(!View()->Follows());
        arrive("\r12%");
        QCOMPARE(Box()->Text(), QStringLiteral("done\n12%") + QString(19997, u'x'));
        arrive("\x1b[2K\r50%");
        QCOMPARE(Box()->Text(), QStringLiteral("done\n50%"));
        QVERIFY(View()->TopStart() <= View()->Size());
        QVERIFY(!View()->grab().isNull());
        raw->Finish();
        while (decoded->CatchUp(1u << 20)) {
        }
        Box()->EndLive();
        QVERIFY(!Box()->IsLazy());
        QCOMPARE(Box()->Text(), QStringLiteral("done\n50%"));
    }

    void aBoxAtTheBottomFollows() {
        Live();
        for (int batch = 0; batch < 20; ++batch) {
            Arrive(Lines(batch * 50 + 1, 50));
            QVERIFY(Bar()->maximum() >= batch * 50);
            QCOMPARE(Bar()->value(), Bar()->maximum() - Bar()->pageStep() + 1);
            QVERIFY(View()->ShowsEnd());
        }
        QCOMPARE(Bar()->maximum(), 1000);
        CopyAll();
        QCOMPARE(QGuiApplication::clipboard()->text(), Shown(sent_));
    }

    void aBoxScrolledUpStays_data() {
        QTest::addColumn<bool>("toTop");
        QTest::newRow("Ctrl+Home") << true;
        QTest::newRow("Page Up") << false;
    }
    void aBoxScrolledUpStays() {
        QFETCH(bool, toTop);
        Live();
        Arrive(Lines(1, 300));
        View()->setFocus();
        if (toTop)
            QTest::keyClick(View(), Qt::Key_Home, Qt::ControlModifier);
        else
            QTest::keyClick(View(), Qt::Key_PageUp);
        const int place = Bar()->value();
        QVERIFY(place < Bar()->maximum() - Bar()->pageStep() + 1);
        QVERIFY(!View()->ShowsEnd());
        for (int batch = 0; batch < 5; ++batch)
            Arrive(Lines(301 + batch * 100, 100));
        QCOMPARE(Bar()->maximum(), 800);
        QCOMPARE(Bar()->value(), place);
        // Back at the bottom, it follows again.
        QTest::keyClick(View(), Qt::Key_End, Qt::ControlModifier);
        Arrive(Lines(801, 10));
        QCOMPARE(Bar()->value(), Bar()->maximum() - Bar()->pageStep() + 1);
    }

    // Pieces found as the bytes trickle in are those found in the whole text at once:
    // lines cut in every place, and a line far longer than a piece.
    void theIndexGrowsAsTheWholeTextWouldBeIndexed() {
        std::string text = Lines(1, 200);
        text += std::string(5000, 'x') + "\n" + std::string(3000, 'y');
        Live();
        for (std::size_t at = 0; at < text.size(); at += 333)
            Arrive(text.substr(at, 333));
        TLazyTextView whole;
        whole.resize(View()->size());
        whole.SetBytes(std::string(text));
        QCOMPARE(Bar()->maximum(), whole.verticalScrollBar()->maximum());
        QCOMPARE(Box()->Text(), Shown(text));
    }

    // A run inside a run: the inner one's output shows until it ends, then the outer
    // one's again, which the box holds at the end.
    void aNestedRunShowsItsOwnOutputUntilItEnds() {
        Live();
        Arrive("outer 1\n");
        const std::shared_ptr<OutputCapture> outer = capture_;
        const std::string outerSent = sent_;
        Live();
        Box()->LiveUpdate();
        QCOMPARE(Box()->Text(), QStringLiteral("outer 1\n"));
        Arrive("inner\n");
        QCOMPARE(Box()->Text(), QStringLiteral("inner\n"));
        Finish();
        QCOMPARE(Box()->Text(), QStringLiteral("inner\n"));
        QVERIFY(Box()->IsLive());
        QVERIFY(outer->Append("outer 2\n", 8));
        Box()->LiveUpdate();
        QCOMPARE(Box()->Text(), QStringLiteral("outer 1\nouter 2\n"));
        outer->Finish();
        Box()->EndLive();
        QVERIFY(!Box()->IsLive());
        QVERIFY(!Box()->IsLazy());
        QCOMPARE(Box()->Text(), QStringLiteral("outer 1\nouter 2\n"));
    }

    // While live the view has no cursor: keys neither edit nor move the view away from
    // the end it follows.
    void typingWhileLiveDoesNothing() {
        Live();
        Arrive(Lines(1, 300));
        View()->setFocus();
        const int following = Bar()->value();
        QVERIFY(following > 0);
        for (Qt::Key key :
             {Qt::Key_X, Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Home, Qt::Key_Return})
            QTest::keyClick(View(), key);
        QVERIFY(Box()->IsLazy());
        QCOMPARE(Box()->Text(), Shown(sent_));
        QCOMPARE(Bar()->value(), following);
        Arrive(Lines(301, 10));
        QCOMPARE(Bar()->value(), Bar()->maximum() - Bar()->pageStep() + 1);
    }

    // Shown live or not, the box ends holding exactly the captured text.
    void theEndHoldsTheCapturedText_data() {
        QTest::addColumn<std::size_t>("size");
        QTest::addColumn<bool>("shownLive");
        QTest::addColumn<bool>("lazy");
        QTest::newRow("nothing") << std::size_t(0) << false << false;
        QTest::newRow("small, shown live") << std::size_t(5000) << true << false;
        QTest::newRow("small, not shown live") << std::size_t(5000) << false << false;
        QTest::newRow("at the threshold") << TMemo::kLazyThreshold << true << false;
        QTest::newRow("large, shown live") << TMemo::kLazyThreshold + 1 << true << true;
        QTest::newRow("large, not shown live") << TMemo::kLazyThreshold + 1 << false << true;
    }
    void theEndHoldsTheCapturedText() {
        QFETCH(std::size_t, size);
        QFETCH(bool, shownLive);
        QFETCH(bool, lazy);
        Live();
        std::string text = Pattern(size);
        // No CR, so that the byte count is the text's.
        std::replace(text.begin(), text.end(), '\r', 'r');
        QVERIFY(capture_->Append(text.data(), text.size()));
        if (shownLive)
            Box()->LiveUpdate();
        Finish();
        QVERIFY(!Box()->IsLive());
        QCOMPARE(Box()->IsLazy(), lazy);
        QCOMPARE(Box()->Text(), Shown(text));
        if (lazy) {
            QCOMPARE(View()->Capture(), capture_);
            // Finished: the view takes edits.
            View()->setFocus();
            QTest::keyClick(View(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(View(), Qt::Key_Z);
            QVERIFY(Box()->IsLazy());
            QCOMPARE(Box()->Text(), Shown(text) + u'z');
        }
    }

    // A small output goes into the editor at the end, which shows the place the view
    // showed: the end for a box that followed, else the line at the top.
    void theEditorShowsThePlaceTheViewShowed_data() {
        QTest::addColumn<int>("pagesUp");
        QTest::newRow("following") << 0;
        QTest::newRow("scrolled up") << 3;
        QTest::newRow("at the top") << 1000;
    }
    void theEditorShowsThePlaceTheViewShowed() {
        QFETCH(int, pagesUp);
        Live();
        Arrive(Lines(1, 500));
        View()->setFocus();
        for (int i = 0; i < pagesUp && Bar()->value() > 0; ++i)
            QTest::keyClick(View(), Qt::Key_PageUp);
        const std::size_t top = View()->TopStart();
        const auto topLine =
            std::count(sent_.begin(), sent_.begin() + static_cast<long>(top), '\n');
        Finish();
        QVERIFY(!Box()->IsLazy());
        QScrollBar* bar = Box()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        if (pagesUp == 0)
            QCOMPARE(bar->value(), bar->maximum());
        else
            QCOMPARE(Box()->cursorForPosition(QPoint(1, 1)).blockNumber(),
                     static_cast<int>(topLine));
        if (pagesUp == 1000)
            QCOMPARE(bar->value(), 0);
    }

    void anEqualTextNotShownLiveLeavesTheBoxUntouched() {
        Box()->ReplaceText(Lines(1, 20));
        QSignalSpy changes(Box(), &QPlainTextEdit::textChanged);
        Live();
        QVERIFY(capture_->Append(Lines(1, 20).data(), Lines(1, 20).size()));
        Finish();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(Box()->Text(), Shown(Lines(1, 20)));
    }

    // Beyond a small memory limit the bytes live in the file: the box shows them all,
    // across the boundary, copies them, and takes edits once the run has ended.
    void aSpilledCaptureIsShownWholeAndEditable() {
        const std::size_t limit = 4096;
        Live(limit);
        for (int batch = 0; batch < 40; ++batch)
            Arrive(Lines(batch * 5000 + 1, 5000));
        Finish();
        QVERIFY(capture_->Spilled());
        QVERIFY(sent_.size() > TMemo::kLazyThreshold);
        QVERIFY(Box()->IsLazy());
        QVERIFY(!View()->IsReadOnly());
        QCOMPARE(Box()->Text(), Shown(sent_));
        QCOMPARE(Bar()->maximum(), 200000);
        // The lines on either side of the boundary, by the scroll bar.
        const int boundaryLine =
            static_cast<int>(std::count(sent_.begin(), sent_.begin() + limit, '\n'));
        Bar()->setValue(boundaryLine - 1);
        QGuiApplication::clipboard()->clear();
        QWidget* area = View()->viewport();
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(2, 2));
        const QPoint to(area->width() - 2, area->height() - 2);
        QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QTest::mouseRelease(area, Qt::LeftButton, {}, to);
        QTest::keyClick(View(), Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        const QString expected = Shown(Lines(boundaryLine, 3));
        QVERIFY2(copied.startsWith(expected.left(expected.size() - 1)), qPrintable(copied));
        CopyAll();
        QCOMPARE(QGuiApplication::clipboard()->text(), Shown(sent_));
        // Ctrl+A left the whole text selected: typing replaces it.
        View()->setFocus();
        QTest::keyClick(View(), Qt::Key_X);
        QTest::keyClick(View(), Qt::Key_Delete);
        QVERIFY(Box()->IsLazy());
        QCOMPARE(Box()->Text(), QStringLiteral("x"));
        QCOMPARE(Bar()->maximum(), 0);
        // A new text for the box lets the capture go.
        QVERIFY(Box()->ReplaceText("done"));
        QCOMPARE(capture_.use_count(), 1);
    }
};

QTEST_MAIN(WindowLiveOutputTest)
#include "tst_window_liveoutput.moc"
