// The ファイル menu in the real window: it comes first, its commands do what 読込, 保存
// and 終了 do, and its recent files are read when the menu opens, chosen from the real
// submenu (a file gone since the menu was built is named in a message and taken off).
#include "tst_window_support.h"

#include "RecentFiles.h"
#include "TestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <filesystem>

// Each test builds its own window, because some of them must prepare the recent-files list before
// the window exists.
class WindowFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryFolder> folder_;
    // It keeps XDG_STATE_HOME and puts it back on reset; init() points the variable into the
    // temporary folder, so the recent-files list is the test's own.
    std::unique_ptr<EnvironmentKeeper> stateKeeper_;
    std::unique_ptr<CurrentFolderKeeper> folderKeeper_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;

    Form1Widgets& ui() { return window_->Controls(); }
    // Finds a menu by object name: "N5" is the ファイル menu and "Recent1" its recent-files submenu,
    // as the tests use them.
    QMenu* Menu(const char* name) { return window_->findChild<QMenu*>(QString::fromUtf8(name)); }
    // Writes a minimal job file whose ExeFile value ends up in Edit1 once the file is loaded.
    std::string Job(const std::string& name, const std::string& program) {
        const std::string path = *folder_ / name;
        WriteWholeFile(path, "[Setting]\nExeFile=" + program + "\n");
        return path;
    }
    // Opens the ファイル menu as a click on the menu bar does, then its recent-files submenu.
    QMenu* OpenRecentMenu() {
        QMenuBar* bar = window_->menuBar();
        QMenu* file = Menu("N5");
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(file->menuAction()).center());
        // If the menu does not show within five seconds, this returns null and the caller's
        // QVERIFY fails.
        if (!QTest::qWaitFor([file] { return file->isVisible(); }, 5000))
            return nullptr;
        QMenu* recent = Menu("Recent1");
        file->setActiveAction(recent->menuAction());
        // actionGeometry is in the menu's own coordinates, so adding file->pos() places the
        // submenu at the right edge of its item on screen.
        recent->popup(file->actionGeometry(recent->menuAction()).topRight() + file->pos());
        return QTest::qWaitFor([recent] { return recent->isVisible(); }, 5000) ? recent : nullptr;
    }

  private slots:
    void init() {
        folder_ = std::make_unique<TemporaryFolder>();
        stateKeeper_ = std::make_unique<EnvironmentKeeper>("XDG_STATE_HOME");
        RestoreEnvironment("XDG_STATE_HOME", (*folder_ / "state").c_str());
        folderKeeper_ = std::make_unique<CurrentFolderKeeper>();
        dialogs_ = ScriptedDialogs();
    }
    // Teardown runs in reverse order: the window goes before its state folder and environment do.
    void cleanup() {
        window_.reset();
        folderKeeper_.reset();
        stateKeeper_.reset();
        folder_.reset();
    }

    void theFileMenuComesFirstAndDoesWhatTheButtonsDo() {
        const std::string job = Job("job.ini", "loaded");
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        const QList<QAction*> menus = window_->menuBar()->actions();
        QCOMPARE(menus.first()->text(), QStringLiteral("ファイル(&F)"));
        QStringList items;
        for (const QAction* item : Menu("N5")->actions())
            items << (item->isSeparator() ? QStringLiteral("-") : item->text());
        // Separators are written as "-" so the whole menu compares as one list.
        QCOMPARE(items, (QStringList{"開く...", "保存...", "最近使ったファイル", "-", "終了(&X)"}));

        // The scripted open dialog answers with this path.
        dialogs_.FileAnswer = {job};
        window_->findChild<QAction*>(QStringLiteral("Open1"))->trigger();
        QCOMPARE(ui().Edit1->text(), QStringLiteral("loaded"));
        QCOMPARE(window_->windowTitle(), QString::fromStdString("Velbrask - " + job));
        const std::string saved = *folder_ / "saved.ini";
        dialogs_.FileAnswer = {saved};
        window_->findChild<QAction*>(QStringLiteral("Save1"))->trigger();
        QVERIFY(ReadWholeFile(saved).find("ExeFile=loaded") != std::string::npos);
        // Both the loaded file and the saved file are recorded, newest first.
        QCOMPARE(window_->Logic().RecentFiles(), (std::vector<std::string>{saved, job}));
        // 終了 closes the window as the button does (the question is answered yes).
        window_->findChild<QAction*>(QStringLiteral("Exit1"))->trigger();
        QVERIFY(QTest::qWaitFor([this] { return !window_->isVisible(); }, 5000));
        // Exiting asks one question, which the scripted dialogs answer yes; no messages or errors
        // appear.
        QVERIFY(dialogs_.Messages.empty());
        QVERIFY(dialogs_.Errors.empty());
    }

    void aRecentFileIsChosenFromTheRealSubmenu() {
        const std::string kept = Job("kept & more.ini", "kept");
        const std::string gone = Job("gone.ini", "gone");
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // Another window's files: the list is read when the menu opens.
        std::vector<std::string> list;
        // Adding to the shared list after the window exists stands for another window; `list`
        // receives the list as it is after the add.
        QVERIFY(AddRecentFile(RecentFilesPath(), kept, list));
        QVERIFY(AddRecentFile(RecentFilesPath(), gone, list));
        QMenu* recent = OpenRecentMenu();
        QVERIFY(recent);
        QList<QAction*> items = recent->actions();
        QCOMPARE(items.size(), 2);
        // The last one added comes first as &1, and the & in kept's name is doubled in its label.
        QCOMPARE(items[0]->text(), QString::fromStdString("&1 " + gone));
        QCOMPARE(items[1]->text(), QString::fromStdString("&2 " + *folder_ / "kept && more.ini"));
        QVERIFY(items[0]->isEnabled());

        // Gone after the menu was built: chosen anyway, it is named and taken off.
        std::filesystem::remove(gone);
        items[0]->trigger();
        // The message can arrive after trigger() returns, so this waits for it.
        QVERIFY(QTest::qWaitFor([this] { return !dialogs_.Messages.empty(); }, 5000));
        QCOMPARE(dialogs_.Messages[0].Text,
                 QString::fromStdString("ファイル " + gone + " がありません"));
        QCOMPARE(ReadRecentFiles(RecentFilesPath()), std::vector<std::string>{kept});
        QCOMPARE(ui().Edit1->text(), QString());
        recent->close();
        // Both menus are closed so that the next opening reads the list again.
        Menu("N5")->close();

        recent = OpenRecentMenu();
        QVERIFY(recent);
        items = recent->actions();
        QCOMPARE(items.size(), 1);
        items[0]->trigger();
        QVERIFY(QTest::qWaitFor([this] { return ui().Edit1->text() == "kept"; }, 5000));
        QCOMPARE(window_->windowTitle(), QString::fromStdString("Velbrask - " + kept));
        // Loading the kept file adds no message; the only one is the earlier message about the
        // missing file.
        QCOMPARE(dialogs_.Messages.size(), std::size_t(1));
        QVERIFY(dialogs_.Errors.empty());
    }

    void aMissingFileShowsGreyed() {
        // This path is never written, so the file does not exist when the list is read.
        const std::string gone = *folder_ / "gone.ini";
        std::vector<std::string> list;
        QVERIFY(AddRecentFile(RecentFilesPath(), gone, list));
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QMenu* recent = OpenRecentMenu();
        QVERIFY(recent);
        QCOMPARE(recent->actions().size(), 1);
        // A listed file that does not exist shows as a disabled item.
        QVERIFY(!recent->actions()[0]->isEnabled());
    }
};

QTEST_MAIN(WindowFilesTest)
#include "tst_window_files.moc"
