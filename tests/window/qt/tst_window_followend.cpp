// Following the end in the text boxes, as drawn: the last row ends at the bottom of the
// box with as many rows above it as there is room for, live (the view over the capture)
// and in the editor (after a run, and Ctrl+End in 標準入力); the short scroll bars of the
// described boxes show a thumb.
#include "tst_window_support.h"

#include "LazyTextView.h"
#include "OutputCapture.h"
#include "TMemo.h"

#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

#include <string>
#include <vector>

namespace {

// The stretches of pixel rows of `area` that hold ink, top to bottom, as first and last row.
std::vector<std::pair<int, int>> InkBands(QWidget* area) {
    const QImage image = area->grab().toImage();
    std::vector<std::pair<int, int>> bands;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 128;
        if (ink && !inBand)
            bands.push_back({y, y});
        if (ink)
            bands.back().second = y;
        inBand = ink;
    }
    return bands;
}

// "line 1" to "line N", the last one without a line break.
std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += (i > 1 ? "\nline " : "line ") + std::to_string(i);
    return text;
}

} // namespace

class WindowFollowEndTest : public QObject {
    Q_OBJECT

  private:
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    Form1Widgets& ui() { return window_->Controls(); }

    // The rows that fit whole into `area`: at least as many show at the end.
    static int RowsThatFit(QWidget* area) {
        return area->height() / area->fontMetrics().lineSpacing();
    }

  private slots:
    void init() {
        dialogs_ = ScriptedDialogs();
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    void cleanup() { window_.reset(); }

    // Live output arriving a line at a time, in the described box and in taller ones
    // whose height is no whole number of rows.
    void liveOutputFillsTheBoxFromTheBottom_data() {
        QTest::addColumn<int>("extraHeight");
        QTest::newRow("described") << 0;
        QTest::newRow("7 pixels taller") << 7;
        QTest::newRow("22 pixels taller") << 22;
    }
    void liveOutputFillsTheBoxFromTheBottom() {
        QFETCH(int, extraHeight);
        TMemo* box = ui().Memo2;
        box->resize(box->width(), 65 + extraHeight);
        auto capture = std::make_shared<OutputCapture>();
        box->BeginLive(capture);
        const std::string text = Lines(12);
        int lines = 0;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\n', at + 1), text.size());
            QVERIFY(capture->Append(text.data() + at, end - at));
            at = end;
            ++lines;
            box->LiveUpdate();
            QWidget* area = box->LazyView()->viewport();
            const auto bands = InkBands(area);
            const int rowHeight = area->fontMetrics().lineSpacing();
            QVERIFY(!bands.empty());
            if (lines * rowHeight <= area->height()) {
                // Everything fits: every line shows.
                QCOMPARE(int(bands.size()), lines);
            } else {
                // The last line ends at the bottom, the rows above it fill the box.
                QVERIFY2(area->height() - 1 - bands.back().second < rowHeight / 2,
                         qPrintable(QStringLiteral("line %1: ink ends at %2 of %3")
                                        .arg(lines)
                                        .arg(bands.back().second)
                                        .arg(area->height())));
                QVERIFY(int(bands.size()) >= RowsThatFit(area));
            }
        }
        capture->Finish();
        box->EndLive();
    }

    // In the editor at the described size: a finished run's two lines (and the empty row
    // after them), and Ctrl+End in a three-line 標準入力.
    void theEditorAtTheEndShowsEveryRowThatFits_data() {
        QTest::addColumn<bool>("input");
        QTest::newRow("a run's output") << false;
        QTest::newRow("Ctrl+End in 標準入力") << true;
    }
    void theEditorAtTheEndShowsEveryRowThatFits() {
        QFETCH(bool, input);
        QPlainTextEdit* box = input ? ui().Memo1 : static_cast<QPlainTextEdit*>(ui().Memo2);
        int lines = 0;
        if (input) {
            box->setFocus();
            for (const char* line : {"one", "two", "three"}) {
                QTest::keyClicks(box, QString::fromLatin1(line));
                QTest::keyClick(box, Qt::Key_Return);
            }
            QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
            lines = 3;
            // No text cursor in the picture.
            ui().Button7->setFocus();
        } else {
            auto capture = std::make_shared<OutputCapture>();
            ui().Memo2->BeginLive(capture);
            QVERIFY(capture->Append("first\n", 6));
            ui().Memo2->LiveUpdate();
            QVERIFY(capture->Append("second\n", 7));
            ui().Memo2->LiveUpdate();
            capture->Finish();
            ui().Memo2->EndLive();
            QVERIFY(!ui().Memo2->IsLazy());
            lines = 2;
        }
        QWidget* area = box->viewport();
        QVERIFY(RowsThatFit(area) >= 3);
        // The rows that fit: the empty one at the end and the lines above it.
        const auto bands = InkBands(area);
        QCOMPARE(int(bands.size()), std::min(lines, RowsThatFit(area) - 1));
        QVERIFY(box->cursorRect().bottom() < area->height());
    }

    // The described 65 pixel boxes' scroll bars have room for a thumb shorter than the
    // groove, in the editor and in the view of a large text.
    void shortScrollBarsShowAThumb_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("large");
        QTest::newRow("Memo1") << "Memo1" << false;
        QTest::newRow("Memo3") << "Memo3" << false;
        QTest::newRow("Memo2 large") << "Memo2" << true;
    }
    void shortScrollBarsShowAThumb() {
        QFETCH(QString, name);
        QFETCH(bool, large);
        auto* box = window_->findChild<QPlainTextEdit*>(name);
        QScrollBar* bar = box->verticalScrollBar();
        if (large) {
            std::string text;
            while (text.size() <= TMemo::kLazyThreshold)
                text += "a line of a large output\n";
            QVERIFY(ui().Memo2->ReplaceText(std::move(text)));
            bar = ui().Memo2->LazyView()->verticalScrollBar();
        } else {
            box->setPlainText(QString::fromStdString(Lines(40)));
        }
        QTRY_VERIFY(bar->isVisible() && bar->maximum() > 0);
        QVERIFY(bar->height() <= 65);
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        option.sliderPosition = option.sliderValue = bar->value();
        option.subControls = QStyle::SC_All;
        QStyle* style = bar->style();
        const QRect groove =
            style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
        const QRect thumb =
            style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        QVERIFY2(!thumb.isEmpty() && thumb.height() < groove.height(),
                 qPrintable(QStringLiteral("thumb %1 in a groove of %2")
                                .arg(thumb.height())
                                .arg(groove.height())));
    }
};

QTEST_MAIN(WindowFollowEndTest)
#include "tst_window_followend.moc"
