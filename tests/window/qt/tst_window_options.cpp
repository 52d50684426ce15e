// The view options and the job's "カラー出力" in the real window: the 表示 menu stands
// before ヘルプ with its check item, which switches the option and stores it for the user;
// CheckBox9 shows a loaded Color=1, is saved and gives the program FORCE_COLOR=1; the
// output boxes show what a terminal would (colours drawn, escapes hidden, a progress line
// overwritten in place) and are drawn anew when the option is switched; and the output
// boxes' menus save the captured bytes as received.
#include "tst_window_support.h"

#include "LazyTextView.h"
#include "OutputCapture.h"
#include "TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <sys/stat.h>

class WindowOptionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryFolder> folder_;
    std::unique_ptr<EnvironmentKeeper> stateKeeper_;
    std::unique_ptr<CurrentFolderKeeper> folderKeeper_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;

    Form1Widgets& ui() { return window_->Controls(); }
    QCheckBox* Color() { return window_->findChild<QCheckBox*>(QStringLiteral("CheckBox9")); }
    QAction* Overwrite() { return window_->findChild<QAction*>(QStringLiteral("N3")); }
    std::string Settings(const char* color) const {
        return "[Setting]\nExeFile=" + std::string(HELPER_WRITE_STREAMS) +
               "\nPara=env=FORCE_COLOR\nParaFile=\nInputFile=\nOutputFile=\nFolder=" +
               folder_->Path() + "\n[Flag]\nOutMode=0\nInMode=0\nExeFile=0\nParaFile=0\n" +
               "InputFile=0\nOutputFile=0\n[Velbrask]\nColor=" + color + "\n";
    }
    bool SaveEnded() {
        return QTest::qWaitFor([this] { return !window_->Logic().Saving(); }, 60000) &&
               QTest::qWaitFor([this] { return !window_->StatusText().startsWith("保存中"); },
                               5000);
    }

  private slots:
    void init() {
        folder_ = std::make_unique<TemporaryFolder>();
        stateKeeper_ = std::make_unique<EnvironmentKeeper>("XDG_STATE_HOME");
        RestoreEnvironment("XDG_STATE_HOME", (*folder_ / "state").c_str());
        folderKeeper_ = std::make_unique<CurrentFolderKeeper>();
        dialogs_ = ScriptedDialogs();
    }
    void cleanup() {
        window_.reset();
        folderKeeper_.reset();
        stateKeeper_.reset();
        folder_.reset();
    }

    void theViewMenuSwitchesAndStoresOverwriteLines() {
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        const QList<QAction*> menus = window_->menuBar()->actions();
        QCOMPARE(menus.size(), 4);
        QCOMPARE(menus[0]->text(), QStringLiteral("ファイル(&F)"));
        QCOMPARE(menus[1]->text(), QStringLiteral("表示(&V)"));
        QCOMPARE(menus[2]->text(), QStringLiteral("実行(&R)"));
        QCOMPARE(menus[3]->text(), QStringLiteral("ヘルプ(&H)"));
        QVERIFY(Overwrite()->isCheckable());
        QCOMPARE(Overwrite()->text(), QStringLiteral("行を上書き表示"));
        QVERIFY(Overwrite()->isChecked()); // Linux's default, nothing stored yet
        Overwrite()->trigger();
        QVERIFY(!Overwrite()->isChecked());
        QVERIFY(!window_->Logic().OverwriteLines());
        const std::string file = *folder_ / "state" + "/velbrask/view.ini";
        QCOMPARE(ReadWholeFile(file), std::string("[View]\nOverwriteLines=0\nNotifyRunEnd=1\n"));
        // A new window starts as the user left the option.
        window_ = MakeWindow(dialogs_);
        QVERIFY(!Overwrite()->isChecked());
        Overwrite()->trigger();
        QVERIFY(Overwrite()->isChecked());
        QVERIFY(window_->Logic().OverwriteLines());
        QVERIFY(dialogs_.Messages.empty());
    }

    void theColorCheckBoxIsLoadedSavedAndGivenToTheProgram() {
        const std::string path = *folder_ / "job.ini";
        WriteWholeFile(path, Settings("1"));
        window_ = MakeWindow(dialogs_, {path});
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QVERIFY(Color()->isChecked());
        QCOMPARE(Color()->text(), QStringLiteral("カラー出力"));
        QVERIFY(Color()->toolTip().contains(QStringLiteral("FORCE_COLOR")));
        // Its caption is whole, within the window and clear of every other control.
        QVERIFY(Color()->sizeHint().width() <= Color()->width());
        QVERIFY(ui().ClientContent->rect().contains(Color()->geometry()));
        for (QWidget* other :
             ui().ClientContent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other != Color())
                QVERIFY2(!other->geometry().intersects(Color()->geometry()),
                         qPrintable(other->objectName()));
        }

        ui().Button7->click();
        QCOMPARE(TForm1::BoxText(*ui().Memo2), QStringLiteral("FORCE_COLOR=1\n"));

        // Unchecked by a click, saved: the file says so, and the program no longer asks.
        QTest::mouseClick(Color(), Qt::LeftButton, {}, QPoint(8, Color()->height() / 2));
        QVERIFY(!Color()->isChecked());
        dialogs_.FileAnswer = {path};
        ui().Button8->click();
        QCOMPARE(ReadWholeFile(path), Settings("0"));
        ui().Button7->click();
        QVERIFY(!TForm1::BoxText(*ui().Memo2).contains(QStringLiteral("FORCE_COLOR=1")));
        QTest::mouseClick(Color(), Qt::LeftButton, {}, QPoint(8, Color()->height() / 2));
        ui().Button8->click();
        QCOMPARE(ReadWholeFile(path), Settings("1"));
        QVERIFY(dialogs_.Errors.empty());
    }

    void colouredOutputShowsWithoutEscapesInItsColours() {
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // "\x1b[31mred\x1b[0m plain\r\n" on standard output.
        ui().Edit1->setText(QString::fromUtf8(HELPER_WRITE_STREAMS));
        ui().Edit2->setText(QStringLiteral("outhex=1b5b33316d7265641b5b306d20706c61696e0d0a"));
        ui().Button7->click();
        TMemo* box = ui().Memo2;
        QVERIFY(QTest::qWaitFor([box] { return !box->IsLive(); }, 10000));
        QCOMPARE(TForm1::BoxText(*box), QStringLiteral("red plain\n"));
        // The editor draws no colours: the view shows the text, "red" in a red run.
        QVERIFY(box->IsLazy());
        std::vector<StyleRun> runs;
        box->LazyView()->Text().StylesIn(0, 9, runs);
        QCOMPARE(runs.size(), std::size_t(1));
        QCOMPARE(runs[0].Start, std::size_t(0));
        QCOMPARE(runs[0].End, std::size_t(3));
        QVERIFY(runs[0].Style.Foreground == TextColour::FromPalette(1));
        // The same text without colours: the box no longer draws "red" in red.
        ui().Edit2->setText(QStringLiteral("outhex=72656420706c61696e0d0a"));
        ui().Button7->click();
        QVERIFY(QTest::qWaitFor([box] { return !box->IsLive(); }, 10000));
        QVERIFY(!box->IsLazy());
        QCOMPARE(TForm1::BoxText(*box), QStringLiteral("red plain\n"));
        QVERIFY(dialogs_.Errors.empty());
    }

    void progressUpdatesLeaveOneLineAndTheOptionRedrawsTheBox() {
        // 10,000 updates of one progress line, each returning to the line's start.
        const std::string script = *folder_ / "progress.sh";
        WriteWholeFile(script, "#!/bin/sh\ni=1\nwhile [ $i -le 10000 ]; do\n"
                               "  printf '\\rprogress %d' $i\n  i=$((i + 1))\ndone\n"
                               "printf '\\n'\n");
        QCOMPARE(::chmod(script.c_str(), 0700), 0);
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QVERIFY(Overwrite()->isChecked());
        ui().Edit1->setText(QString::fromStdString(script));
        ui().Button7->click();
        TMemo* box = ui().Memo2;
        const QString overwritten = QStringLiteral("progress 10000\n");
        QVERIFY(QTest::qWaitFor([&] { return TForm1::BoxText(*box) == overwritten; }, 30000));

        // Off: every lone CR is a line break, so each update is a line of its own.
        QString broken = QStringLiteral("\n");
        for (int i = 1; i <= 10000; ++i)
            broken += QStringLiteral("progress %1\n").arg(i);
        Overwrite()->trigger();
        QVERIFY(QTest::qWaitFor([&] { return TForm1::BoxText(*box) == broken; }, 30000));
        Overwrite()->trigger();
        QVERIFY(QTest::qWaitFor([&] { return TForm1::BoxText(*box) == overwritten; }, 30000));
        QVERIFY(QTest::qWaitFor([box] { return !box->IsLive(); }, 10000));
        QVERIFY(!box->IsLazy());
        QVERIFY(dialogs_.Errors.empty());
    }

    void theOutputBoxesSaveTheBytesAsReceived() {
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // "\x1b[31mred\x1b[0m\r\n" on standard output.
        ui().Edit1->setText(QString::fromUtf8(HELPER_WRITE_STREAMS));
        ui().Edit2->setText(QStringLiteral("outhex=1b5b33316d7265641b5b306d0d0a"));
        ui().Button7->click();
        const std::shared_ptr<OutputCapture> capture = window_->Logic().ShownOutput().Output;
        QVERIFY(capture);
        std::string held(capture->Size(), '\0');
        capture->Read(0, held.size(), held.data());
        QVERIFY(held.rfind("\x1b[31mred\x1b[0m", 0) == 0);

        const std::unique_ptr<QMenu> input(window_->BoxMenu(ui().Memo1));
        QVERIFY(!input->findChild<QAction*>(QStringLiteral("SaveRawAs")));
        const std::unique_ptr<QMenu> menu(window_->BoxMenu(ui().Memo2));
        QAction* raw = menu->findChild<QAction*>(QStringLiteral("SaveRawAs"));
        QVERIFY(raw);
        QCOMPARE(raw->text(), QStringLiteral("受信したままのバイトを保存..."));
        const std::string out = *folder_ / "raw.txt";
        dialogs_.FileAnswer = {out};
        raw->trigger();
        QVERIFY(SaveEnded());
        QCOMPARE(ReadWholeFile(out), held);
        QVERIFY(dialogs_.Errors.empty());
    }
};

QTEST_MAIN(WindowOptionsTest)
#include "tst_window_options.moc"
