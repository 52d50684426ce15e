// The main window as its description builds it, and the command preview in the status
// bar: which changes rebuild it and which do not.
#include "tst_window_support.h"

#include "ElidingLabel.h"
#include "SettingsFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <fstream>

namespace {

// Every rebuilt preview starts with this text, so each expected preview is written as Prefix
// followed by the command line.
const QString Prefix = QStringLiteral(" [コマンド] ");
// No rebuild produces this text; Mark() writes it, and a test that still reads it afterwards knows
// no handler rewrote the panel.
const QString Sentinel = QStringLiteral("untouched");

// `character` drawn in black on white in `font` made large enough to measure its shape.
QImage Drawn(QFont font, QChar character) {
    // The font is taken by value, so the caller's font keeps its size; 64 pixels in a 96 by 96
    // image leaves a margin, so the whole glyph lands inside the image for Lean to measure.
    font.setPixelSize(64);
    // A new QImage holds undefined pixels, so the fill below is needed before the ink can be told
    // apart from the background.
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QString(character));
    return image;
}

// How far the ink's middle in the lower half of `image` lies right of the ink's middle
// in its upper half, against the height of the ink.
double Lean(const QImage& image) {
    // Index 0 collects the upper half of the ink and index 1 the lower half.
    double sumX[2] = {0, 0};
    double count[2] = {0, 0};
    // These start past the last row and before the first, so any dark pixel narrows them; if no
    // pixel is dark, bottom stays below top.
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only pixels darker than mid grey count as ink, so the pale anti-aliased edges do not
            // shift the measured rows.
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // A blank image has no shape to measure and reads as upright.
    if (bottom < top)
        return 0;
    // The middle row belongs to the upper half: with ink from row 10 to row 50, middle is 30, so
    // rows 10 to 30 are upper and rows 31 to 50 are lower.
    const int middle = (top + bottom) / 2;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                const int half = y <= middle ? 0 : 1;
                sumX[half] += x;
                count[half] += 1;
            }
        }
    }
    // If all the ink lies in one half, there are no two midpoints to compare, so the glyph reads
    // as upright.
    if (count[0] == 0 || count[1] == 0)
        return 0;
    // For example, a lower midpoint at x 60, an upper one at x 40 and ink rows 10 to 50 give (60 -
    // 40) / 41, about 0.49; a positive value means the lower half lies further right.
    return (sumX[1] / count[1] - sumX[0] / count[0]) / (bottom - top + 1);
}

// Binary mode writes the bytes exactly as given, with no newline translation; a file that fails to
// open is not reported.
void WriteFile(const QString& path, const std::string& text) {
    std::ofstream file(path.toStdString(), std::ios::binary);
    file << text;
}

// A click on the item's round button.
void ClickItem(QRadioButton* item) {
    // The point 6 pixels from the left edge, at half the height, aims at the round indicator
    // rather than the item's text.
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
}

} // namespace

class WindowPreviewTest : public QObject {
    Q_OBJECT

  private:
    // Handed to MakeWindow; initialState reads its Messages and Errors to show that no dialog was
    // raised while the window was built.
    ScriptedDialogs dialogs_;
    // Built again before each test function and destroyed after it, so no state carries from one
    // test to the next.
    std::unique_ptr<TForm1> window_;

    Form1Widgets& ui() { return window_->Controls(); }
    // Marks the status panel, so a rebuild of the preview shows.
    void Mark() { window_->StatusPanel()->setText(Sentinel); }

  private slots:
    // QtTest calls this before every test function and every data row; fresh dialogs come first,
    // because MakeWindow is given them.
    void init() {
        dialogs_ = ScriptedDialogs();
        window_ = MakeWindow(dialogs_);
    }
    // Destroying the window here means a window from a failed test cannot leak into the next one.
    void cleanup() { window_.reset(); }

    void initialState() {
        QCOMPARE(window_->objectName(), QStringLiteral("Form1"));
        QCOMPARE(window_->windowTitle(), QStringLiteral("Velbrask"));
        for (QLineEdit* edit :
             {ui().Edit1, ui().Edit2, ui().Edit3, ui().Edit4, ui().Edit5, ui().Edit6})
            QVERIFY(edit->text().isEmpty());
        for (QCheckBox* box : {ui().CheckBox1, ui().CheckBox3, ui().CheckBox4, ui().CheckBox5})
            QVERIFY(!box->isChecked());
        QCOMPARE(window_->OutMode(), 0);
        QCOMPARE(window_->InMode(), 0);
        QCOMPARE(TForm1::BoxText(*ui().Memo1), QString());
        QCOMPARE(TForm1::BoxText(*ui().Memo2), QString());
        // Only this box starts with a single line break; the other two boxes start empty.
        QCOMPARE(TForm1::BoxText(*ui().Memo3), QStringLiteral("\n"));
        // No handler ran while the window was built.
        QCOMPARE(window_->StatusText(), QString());
        QVERIFY(dialogs_.Messages.empty());
        QVERIFY(dialogs_.Errors.empty());
    }

    // Each row is tagged with the control's name, so a failing row names the control whose caption
    // differs.
    void captions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        const char* const rows[][2] = {
            {"GroupBox2", "[基本設定]"},
            {"GroupBox3", "[入出力]"},
            {"GroupBox4", "[フォルダ]"},
            {"GroupBox1", "[標準入出力]"},
            {"Label1", "実行ファイル"},
            {"Label2", "パラメータ"},
            {"Label8", "パラメータファイル"},
            {"Label3", "入力ファイル"},
            {"Label4", "出力ファイル"},
            {"Label9", "カレントフォルダ"},
            {"Label5", "標準入力"},
            {"Label6", "標準出力"},
            {"Label7", "標準エラー出力"},
            {"Button1", "..."},
            {"Button6", "..."},
            {"CheckBox1", "フルパス"},
            {"CheckBox5", "フルパス"},
            {"CheckBox9", "カラー出力"},
            {"Button9", "パラメータ編集"},
            {"RadioGroup2", "[入力区切]"},
            {"RadioGroup2Item0", "空白"},
            {"RadioGroup2Item1", "+　"},
            {"RadioGroup1", "[出力方法]"},
            {"RadioGroup1Item0", " 通常"},
            {"RadioGroup1Item1", " >"},
            {"Button2", "読込"},
            {"Button8", "保存"},
            {"Button7", "実行"},
            {"Button10", "終了"},
            {"N5", "ファイル(&F)"},
            {"Open1", "開く..."},
            {"Save1", "保存..."},
            {"Recent1", "最近使ったファイル"},
            {"Exit1", "終了(&X)"},
            {"N2", "表示(&V)"},
            {"N3", "行を上書き表示"},
            {"N4", "出力（時刻順）"},
            {"N6", "実行(&R)"},
            {"History1", "実行履歴..."},
            {"RecordHistory1", "実行履歴を記録する"},
            {"Environment1", "実行環境..."},
            {"N1", "ヘルプ(&H)"},
            {"Help1", "Velbraskヘルプ(&H)"},
            {"About1", "&About"},
        };
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
    }
    void captions() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        // Searching for QObject rather than QWidget also finds menus and actions by their
        // objectName.
        QObject* control = window_->findChild<QObject*>(name);
        QVERIFY2(control, qPrintable(name));
        // If the control matches none of the casts below, shown stays empty; every caption in the
        // table is non-empty, so such a control fails the comparison.
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(control))
            shown = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            shown = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(control))
            shown = group->title();
        else if (auto* menu = qobject_cast<QMenu*>(control))
            shown = menu->title();
        else if (auto* action = qobject_cast<QAction*>(control))
            shown = action->text();
        QCOMPARE(shown, caption);
    }

    // QWidget::geometry is relative to the parent, so a control inside a group box is placed from
    // the box's corner, not from the window's.
    void geometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        const struct {
            const char* name;
            QRect rect;
        } rows[] = {
            {"GroupBox2", {8, 0, 682, 121}},     {"Edit1", {120, 24, 433, 23}},
            {"Button1", {552, 24, 25, 25}},      {"CheckBox3", {584, 88, 81, 25}},
            {"GroupBox3", {8, 128, 682, 89}},    {"Edit5", {120, 57, 433, 23}},
            {"Button5", {552, 56, 25, 25}},      {"GroupBox4", {8, 224, 682, 57}},
            {"Edit6", {120, 25, 433, 23}},       {"GroupBox1", {8, 288, 682, 233}},
            {"Memo1", {120, 24, 545, 65}},       {"Memo3", {120, 168, 545, 57}},
            {"Button9", {695, 80, 81, 41}},      {"RadioGroup2", {696, 128, 81, 41}},
            {"RadioGroup1", {696, 176, 81, 41}}, {"Button2", {696, 304, 81, 41}},
            {"Button8", {695, 360, 81, 41}},     {"Button7", {696, 416, 81, 41}},
            {"Button10", {695, 480, 81, 41}},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << QString::fromUtf8(row.name) << row.rect;
    }
    void geometry() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        auto* control = window_->findChild<QWidget*>(name);
        QVERIFY(control);
        // The comparison is exact, so moving or resizing any listed control by one pixel fails its
        // row.
        QCOMPARE(control->geometry(), rect);
    }

    void fonts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        const struct {
            const char* name;
            int pixels;
            bool bold;
        } rows[] = {
            {"Form1", 16, false},           {"GroupBox2", 15, true},
            {"Label1", 12, true},           {"Edit1", 15, true},
            {"Button1", 12, true},          {"CheckBox1", 13, true},
            {"Label5", 13, true},           {"Memo2", 15, true},
            {"Button9", 11, true},          {"RadioGroup1", 11, true},
            {"RadioGroup1Item1", 11, true}, {"Button7", 15, true},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << QString::fromUtf8(row.name) << row.pixels << row.bold;
    }
    void fonts() {
        QFETCH(QString, name);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        // findChild searches only below the window, so the row named Form1 takes the window
        // itself.
        auto* control =
            name == QStringLiteral("Form1") ? window_.get() : window_->findChild<QWidget*>(name);
        QVERIFY(control);
        // These lines check the font the controls ask for; the QFontInfo check below checks the
        // font that is actually drawn.
        QCOMPARE(control->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(control->font().pixelSize(), pixels);
        QCOMPARE(control->font().bold(), bold);
        // Where the window's own font is missing, its stand-in draws.
        QCOMPARE(QFontInfo(control->font()).family(), QStringLiteral("VL PGothic"));
    }

    // The fields and boxes draw a path's backslash as a backslash, not as the yen sign
    // that some Japanese fonts put at U+005C.
    void backslashIsDrawnAsABackslash() {
        // Both a single-line field and a multi-line box are checked, since each carries its own
        // font.
        for (const char* name : {"Edit1", "Memo1"}) {
            auto* control = window_->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY(control);
            // Both glyphs are drawn in the control's own font; if that font draws U+005C with the
            // yen shape, the two images come out equal.
            const QImage backslash = Drawn(control->font(), QChar(0x5C));
            const QImage yen = Drawn(control->font(), QChar(0xA5));
            QVERIFY2(backslash != yen, name);
            // A backslash leans to the right going down; a yen sign stands upright.
            QVERIFY2(Lean(backslash) > 0.1, name);
            QVERIFY2(qAbs(Lean(yen)) < 0.05, name);
        }
    }

    void onlyTheStatusBarFollowsAResize() {
        // The window must be shown and exposed before the resize, or no real layout runs.
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // 400 by 300 is smaller than the content; Button10 alone reaches x 776 and y 521.
        window_->resize(400, 300);
        // Processing the pending events lets the resize's layout finish before the geometry is
        // read.
        QTest::qWait(0);
        // The button keeps its designed geometry after the resize.
        QCOMPARE(ui().Button10->geometry(), QRect(695, 480, 81, 41));
        QCOMPARE(ui().StatusBar1->width(), window_->width());
        QCOMPARE(ui().StatusBar1->geometry().bottom(), window_->rect().bottom());
        // The content no longer fits, so the client area scrolls.
        QVERIFY(ui().ClientArea->verticalScrollBar()->isVisible());
        QVERIFY(ui().ClientArea->horizontalScrollBar()->isVisible());
    }

    void tabOrder() {
        window_->show();
        // Keyboard focus and Tab need an active window, not just an exposed one.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        ui().Edit1->setFocus();
        // The list ends with Edit1 again, so the test also checks that Tab wraps from the last
        // control back to the first.
        const QStringList expected = {"Edit1",
                                      "Edit2",
                                      "Edit3",
                                      "Button1",
                                      "Button3",
                                      "CheckBox1",
                                      "CheckBox3",
                                      "Edit4",
                                      "Edit5",
                                      "Button4",
                                      "Button5",
                                      "CheckBox4",
                                      "CheckBox5",
                                      "Edit6",
                                      "Button6",
                                      "Memo1",
                                      "Memo2",
                                      "Memo3",
                                      "CheckBox9",
                                      "Button9",
                                      "RadioGroup2Item0",
                                      "RadioGroup1Item0",
                                      "Button2",
                                      "Button8",
                                      "Button7",
                                      "Button10",
                                      "Edit1"};
        QStringList visited;
        // There are 27 entries in the list, so 27 names are recorded; the last one is taken after
        // 26 Tabs and proves that the chain closes.
        for (int i = 0; i < expected.size(); ++i) {
            visited << QApplication::focusWidget()->objectName();
            // The key goes to whichever widget has focus now, so the recorded names follow the
            // real tab chain.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
    }

    // Each expected preview has one position per field: typing x into Edit3 gives "  x  ", while
    // Edit6 shows no x and gives four spaces.
    void typingRebuildsThePreview_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Edit1") << "Edit1"
                               << "x    ";
        QTest::newRow("Edit2") << "Edit2"
                               << " x   ";
        QTest::newRow("Edit3") << "Edit3"
                               << "  x  ";
        QTest::newRow("Edit4") << "Edit4"
                               << "   x ";
        QTest::newRow("Edit5") << "Edit5"
                               << "    x";
        QTest::newRow("Edit6 (same line)") << "Edit6"
                                           << "    ";
    }
    void typingRebuildsThePreview() {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        auto* edit = window_->findChild<QLineEdit*>(field);
        // keyClicks sends real key events, so the same handlers run as when the user types.
        QTest::keyClicks(edit, QStringLiteral("x"));
        QCOMPARE(window_->StatusText(), Prefix + expected);
    }

    void anEqualTextFiresNothing() {
        ui().Edit2->setText(QStringLiteral("-v"));
        Mark();
        // The same text assigned again must leave the Sentinel in place, showing that the preview
        // was not rebuilt.
        ui().Edit2->setText(QStringLiteral("-v"));
        QCOMPARE(window_->StatusText(), Sentinel);
        ui().Edit2->setText(QStringLiteral("-w"));
        // The parameters take the second position: " -w   ".
        QCOMPARE(window_->StatusText(), Prefix + QStringLiteral(" -w   "));
    }

    void outputModeClicks() {
        // Mouse clicks need the window on screen.
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        Mark();
        // Clicking the checked item of the group changes no choice, so the preview stays
        // untouched.
        ClickItem(ui().RadioGroup1Item0); // already selected
        QCOMPARE(window_->StatusText(), Sentinel);
        ClickItem(ui().RadioGroup1Item1);
        QCOMPARE(window_->OutMode(), 1);
        // Output mode 1 adds " > " to the preview, while mode 0 gives the plain "    ".
        QCOMPARE(window_->StatusText(), Prefix + QStringLiteral("     > "));
        Mark();
        // A second click on the selected item rebuilds nothing either.
        ClickItem(ui().RadioGroup1Item1); // again
        QCOMPARE(window_->StatusText(), Sentinel);
        ClickItem(ui().RadioGroup1Item0);
        QCOMPARE(window_->StatusText(), Prefix + QStringLiteral("    "));
    }

    void outputModeAssignments() {
        Mark();
        // Assigning in code follows the same rule as clicking: only a change of choice rebuilds
        // the preview.
        window_->SetOutMode(0); // the selected item
        QCOMPARE(window_->StatusText(), Sentinel);
        window_->SetOutMode(1);
        QCOMPARE(window_->StatusText(), Prefix + QStringLiteral("     > "));
        Mark();
        window_->SetOutMode(-1); // cleared: no event, no item shown selected
        QCOMPARE(window_->StatusText(), Sentinel);
        // -1 is kept as a real value, not replaced by a default choice.
        QCOMPARE(window_->OutMode(), -1);
        QVERIFY(!ui().RadioGroup1Item0->isChecked());
        QVERIFY(!ui().RadioGroup1Item1->isChecked());
        // Going from the cleared state to 0 counts as a change, so the preview is rebuilt.
        window_->SetOutMode(0);
        QCOMPARE(window_->StatusText(), Prefix + QStringLiteral("    "));
    }

    // Both setters take a qlonglong; the stored choice is clamped to the range -1 to 1, so 5 is
    // stored as 1 and -3 as -1.
    void choicesAreClamped_data() {
        QTest::addColumn<qlonglong>("assigned");
        QTest::addColumn<int>("stored");
        QTest::newRow("far below") << qlonglong(-2147483648LL) << -1;
        QTest::newRow("-3") << qlonglong(-3) << -1;
        QTest::newRow("-1") << qlonglong(-1) << -1;
        QTest::newRow("0") << qlonglong(0) << 0;
        QTest::newRow("1") << qlonglong(1) << 1;
        QTest::newRow("5") << qlonglong(5) << 1;
        QTest::newRow("far above") << qlonglong(2147483647LL) << 1;
    }
    void choicesAreClamped() {
        QFETCH(qlonglong, assigned);
        QFETCH(int, stored);
        // Both modes get the same value and must clamp it the same way.
        window_->SetOutMode(assigned);
        window_->SetInMode(assigned);
        QCOMPARE(window_->OutMode(), stored);
        QCOMPARE(window_->InMode(), stored);
    }

    void separatorAndFlagsLeaveThePreview() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        Mark();
        // The separator choice changes, as the next line checks, yet the preview must stay
        // untouched.
        ClickItem(ui().RadioGroup2Item1);
        QCOMPARE(window_->InMode(), 1);
        // Assignments from code, including -1, also leave the preview untouched.
        window_->SetInMode(0);
        window_->SetInMode(-1);
        for (QCheckBox* box : {ui().CheckBox1, ui().CheckBox3, ui().CheckBox4, ui().CheckBox5})
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        // CheckBox5 ends up checked, which shows that the clicks really landed.
        QVERIFY(ui().CheckBox5->isChecked());
        QCOMPARE(window_->StatusText(), Sentinel);
    }

    void loadingRebuildsThePreview() {
        // The folder and job.ini are removed when this test function returns.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("job.ini"));
        // The values OutMode=5 and InMode=-3 are out of range and come back clamped to 1 and -1;
        // InputFile=1 under [Flag] ticks CheckBox4.
        WriteFile(path, "[Setting]\nExeFile=a.exe\nPara=-v\nInputFile=in.txt\n"
                        "OutputFile=out.txt\n[Flag]\nOutMode=5\nInMode=-3\nInputFile=1\n");
        LoadSettings(path.toStdString(), *window_);
        // The loaded texts and output mode 1 give "a.exe -v  in.txt  > out.txt".
        QCOMPARE(window_->StatusText(), Prefix + QStringLiteral("a.exe -v  in.txt  > out.txt"));
        QCOMPARE(window_->OutMode(), 1);
        QCOMPARE(window_->InMode(), -1);
        QVERIFY(ui().CheckBox4->isChecked());
        // After a load, the title shows the settings file's path.
        QCOMPARE(window_->windowTitle(), QStringLiteral("Velbrask - ") + path);

        // Equal texts, the other output mode: the radio group's event rebuilds it.
        WriteFile(path, "[Setting]\nExeFile=a.exe\nPara=-v\nInputFile=in.txt\n"
                        "OutputFile=out.txt\n[Flag]\nOutMode=0\n");
        // Marking before the second load proves that the preview shown afterwards comes from a
        // rebuild.
        Mark();
        LoadSettings(path.toStdString(), *window_);
        // Mode 0 drops the " > ", leaving a single space before out.txt.
        QCOMPARE(window_->StatusText(), Prefix + QStringLiteral("a.exe -v  in.txt out.txt"));
    }

    void settingsRoundTripThroughTheControls() {
        // Non-ASCII text, quotes and a space check that the field text comes back unchanged in the
        // job's UTF-8 string.
        ui().Edit1->setText(QStringLiteral("プログラム \"a b\""));
        ui().Edit6->setText(QStringLiteral("作業"));
        window_->SetOutMode(-1);
        window_->SetInMode(1);
        ui().CheckBox3->setChecked(true);
        // CurrentJob reads its values from the controls as they are now.
        const JobSettings job = window_->CurrentJob();
        QCOMPARE(QString::fromStdString(job.ExeFile), QStringLiteral("プログラム \"a b\""));
        QCOMPARE(QString::fromStdString(job.Folder), QStringLiteral("作業"));
        QCOMPARE(job.OutMode(), -1);
        QCOMPARE(job.InMode(), 1);
        // The test expects CheckBox3 to set FullPathParaFile; CheckBox1 was never touched, so
        // FullPathExeFile stays false.
        QVERIFY(job.FullPathParaFile);
        QVERIFY(!job.FullPathExeFile);
    }

    // A preview longer than the panel ends in "…" before the run panel; the panel still
    // holds the whole text.
    void aLongPreviewIsCutWithAnEllipsis() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // With text in the run panel, that panel takes width, and the preview panel must end
        // before it.
        window_->SetRunPanel("終了コード 0", false);
        // A 215-character program path is far wider than the panel.
        const QString program = QStringLiteral("/usr/local/bin/") + QString(200, u'p');
        ui().Edit1->setText(program);
        // The panel's text keeps the whole preview, however little of it is drawn.
        QCOMPARE(window_->StatusText(), Prefix + program + QStringLiteral("    "));
        // dynamic_cast yields null if the panel is not an ElidingLabel, and that fails the next
        // check.
        auto* panel = dynamic_cast<ElidingLabel*>(window_->StatusPanel());
        QVERIFY(panel);
        auto* runPanel = window_->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
        // QTRY_VERIFY polls until the layout has given the run panel its width.
        QTRY_VERIFY(runPanel->isVisible() && runPanel->width() > 0);
        const QRect shown = panel->geometry();
        QVERIFY(shown.right() < runPanel->geometry().left());
        const QString drawn = panel->ShownText();
        QVERIFY2(drawn.endsWith(QChar(0x2026)), qPrintable(drawn));
        QVERIFY(drawn.startsWith(Prefix + QStringLiteral("/usr/local/bin/p")));
        // The shortened text must fit inside the panel's contents width.
        QVERIFY(panel->fontMetrics().horizontalAdvance(drawn) <= panel->contentsRect().width());
        // What is drawn: the cut text, not the whole one.
        const QImage image = panel->grab().toImage();
        // A label holding the whole text, 10000 pixels wide and grabbed over only the panel's
        // area, shows what the panel would draw without cutting; the two images must differ.
        ElidingLabel whole(panel->text());
        whole.setFont(panel->font());
        whole.resize(10000, panel->height());
        QVERIFY(image != whole.grab(QRect(QPoint(), panel->size())).toImage());
    }

    void longTextsAreKeptWhole() {
        // 40000 characters is more than QLineEdit's default maxLength of 32767, so the full length
        // arrives only if the field's limit allows it.
        const QString path = QString(40000, u'a');
        window_->SetText(SettingKey::InputFile, path.toStdString());
        QCOMPARE(ui().Edit4->text().size(), path.size());
    }
};

// QTEST_MAIN creates the application and runs the slots; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(WindowPreviewTest)
#include "tst_window_preview.moc"
