// The fields' histories in the real window on the offscreen platform: Alt+Down and F4 open
// a field's remembered values under it, Down and Enter take one (the preview follows), Esc
// leaves the field as it was, typing is never completed, and the input box's menu puts a
// remembered input back as one undo step. The user's state folder is a temporary one.
#include "tst_window_support.h"

#include "FieldHistory.h"
#include "FieldHistoryPopup.h"
#include "TestSupport.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

// Each test gets a new window and points XDG_STATE_HOME at a temporary directory, so the window
// reads and writes its field histories only there.
class WindowFieldHistoryTest : public QObject {
    Q_OBJECT

  private:
    // The temporary directory lasts as long as the test object and is shared by every test, so
    // cleanup() empties the history folder inside it between tests.
    QTemporaryDir state_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    std::unique_ptr<CurrentFolderKeeper> folderKeeper_;

    Form1Widgets& ui() { return window_->Controls(); }
    // The folder the test writes histories into directly; aLongListShowsTenRowsAndScrolls needs
    // the window to read the same folder, or its popup would stay empty.
    std::string StateFolder() const { return state_.path().toStdString() + "/velbrask"; }
    // Runs the echo helper with the given parameters and input, which records them in the history;
    // each run also adds one message to dialogs_, so two runs leave two.
    void Execute(const QString& parameters, const QString& input) {
        ui().Edit1->setText(QStringLiteral(HELPER_ECHO_STDIN));
        ui().Edit2->setText(parameters);
        ui().Memo1->setPlainText(input);
        ui().Button7->click();
    }
    // Returns null both when no popup is open and when the active popup is some other widget,
    // because qobject_cast gives null on a type mismatch.
    static TFieldHistoryPopup* OpenPopup() {
        return qobject_cast<TFieldHistoryPopup*>(QApplication::activePopupWidget());
    }
    static QStringList Rows(const QListWidget& list) {
        QStringList rows;
        for (int i = 0; i < list.count(); ++i)
            rows << list.item(i)->text();
        return rows;
    }

  private slots:
    void init() {
        QVERIFY(state_.isValid());
        // This must come before MakeWindow, so the new window finds its state under the temporary
        // directory.
        qputenv("XDG_STATE_HOME", state_.path().toUtf8());
        folderKeeper_ = std::make_unique<CurrentFolderKeeper>();
        dialogs_ = ScriptedDialogs();
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() {
        // A popup left open by a failed test is closed here, so it cannot take the next test's
        // keys.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        window_.reset();
        folderKeeper_.reset();
        // Only the history folder is removed, so the next test starts with empty histories while
        // the temporary directory stays valid.
        std::filesystem::remove_all(StateFolder());
    }

    void anEmptyHistoryOpensNothing() {
        ui().Edit3->setFocus();
        // Both shortcuts are tried on a field that has no remembered values.
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Down, Qt::AltModifier}, std::pair{Qt::Key_F4, Qt::NoModifier}}) {
            QTest::keyClick(ui().Edit3, key, modifiers);
            QVERIFY(!OpenPopup());
        }
        QCOMPARE(ui().Edit3->text(), QString());
    }

    void altDownOpensUnderTheFieldAndEnterTakesTheChosenValue() {
        Execute(QStringLiteral("-alpha"), QString());
        Execute(QStringLiteral("-beta"), QString());
        QCOMPARE(dialogs_.Messages.size(), std::size_t(2));

        // Typing is left as typed, though a remembered value starts the same.
        ui().Edit2->clear();
        ui().Edit2->setFocus();
        QTest::keyClicks(ui().Edit2, QStringLiteral("-a"));
        QCOMPARE(ui().Edit2->text(), QStringLiteral("-a"));
        QVERIFY(!OpenPopup());

        QTest::keyClick(ui().Edit2, Qt::Key_Down, Qt::AltModifier);
        TFieldHistoryPopup* popup = OpenPopup();
        QVERIFY(popup);
        // The newest run comes first: "-beta" was run after "-alpha".
        QCOMPARE(Rows(*popup), (QStringList{QStringLiteral("-beta"), QStringLiteral("-alpha")}));
        // The popup's top-left corner is the field's bottom-left corner in global coordinates, and
        // the popup is as wide as the field.
        QCOMPARE(popup->pos(), ui().Edit2->mapToGlobal(QPoint(0, ui().Edit2->height())));
        QCOMPARE(popup->width(), ui().Edit2->width());
        QCOMPARE(popup->currentRow(), 0);

        // Down moves from row 0 ("-beta") to row 1 ("-alpha").
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        // The popup may close only after the key event is handled, so this waits for it.
        QTRY_VERIFY(!OpenPopup());
        QCOMPARE(ui().Edit2->text(), QStringLiteral("-alpha"));
        // The status text shows the command with the chosen value, which shows the preview
        // followed the field.
        QVERIFY2(window_->StatusText().contains(QStringLiteral("-alpha")),
                 qPrintable(window_->StatusText()));
    }

    void escapeLeavesTheFieldUntouchedAndAClickTakes() {
        Execute(QStringLiteral("-kept"), QString());
        // The typed text is not in the history, so after Down and Esc the field must still hold
        // "typed".
        ui().Edit2->setText(QStringLiteral("typed"));
        ui().Edit2->setFocus();
        QTest::keyClick(ui().Edit2, Qt::Key_F4);
        QVERIFY(OpenPopup());
        QTest::keyClick(OpenPopup(), Qt::Key_Down);
        QTest::keyClick(OpenPopup(), Qt::Key_Escape);
        QTRY_VERIFY(!OpenPopup());
        QCOMPARE(ui().Edit2->text(), QStringLiteral("typed"));

        // A click on a row takes it.
        QTest::keyClick(ui().Edit2, Qt::Key_F4);
        TFieldHistoryPopup* popup = OpenPopup();
        QVERIFY(popup);
        // Clicks the centre of the first row, in viewport coordinates.
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                          popup->visualItemRect(popup->item(0)).center());
        QTRY_VERIFY(!OpenPopup());
        QCOMPARE(ui().Edit2->text(), QStringLiteral("-kept"));
    }

    void aLongListShowsTenRowsAndScrolls() {
        // Twenty-five values for Edit5 are written straight into the store after the window was
        // built; the popup shows them, so the window reads them when the popup opens.
        FieldHistory history(StateFolder());
        for (int i = 1; i <= 25; ++i)
            QVERIFY(history.Record({{{"Edit5", "out" + std::to_string(i) + ".txt"}}, ""}));
        ui().Edit5->setFocus();
        QTest::keyClick(ui().Edit5, Qt::Key_Down, Qt::AltModifier);
        TFieldHistoryPopup* popup = OpenPopup();
        QVERIFY(popup);
        // Twenty-five values are capped at kFieldHistoryLength rows, newest first.
        QCOMPARE(popup->count(), int(kFieldHistoryLength));
        QCOMPARE(popup->item(0)->text(), QStringLiteral("out25.txt"));
        const int row = popup->visualItemRect(popup->item(0)).height();
        // The viewport holds kVisibleRows rows, one pixel short allowed, but less than one more
        // row.
        QVERIFY(popup->viewport()->height() >= row * TFieldHistoryPopup::kVisibleRows - 1);
        QVERIFY(popup->viewport()->height() < row * (TFieldHistoryPopup::kVisibleRows + 1));
        // A positive scroll maximum shows that more rows exist than are shown.
        QVERIFY(popup->verticalScrollBar()->maximum() > 0);
        // Up from the first row stays there; Up and Down move through the list.
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(popup, Qt::Key_Down);
        // Twelve Downs from row 0 reach row 12, and Up goes back to row 11, which holds
        // out(25−11), that is out14.txt.
        QTest::keyClick(popup, Qt::Key_Up);
        QTest::keyClick(popup, Qt::Key_Enter);
        QTRY_VERIFY(!OpenPopup());
        QCOMPARE(ui().Edit5->text(), QStringLiteral("out14.txt"));
    }

    void theInputMenuPutsARememberedTextBackAsOneUndoStep() {
        // Each entry is labelled with its first line and its total size: "user\npassword\n" is
        // 4+1+8+1 = 14 bytes, and "second & last" is 13.
        Execute(QString(), QStringLiteral("user\npassword\n"));
        Execute(QString(), QStringLiteral("second & last"));
        ui().Memo1->setPlainText(QStringLiteral("typed now"));
        // The test owns the returned menu and deletes it.
        std::unique_ptr<QMenu> menu(window_->BoxMenu(ui().Memo1));
        auto* inputs = menu->findChild<QMenu*>(QStringLiteral("InputHistory"));
        QVERIFY(inputs);
        QVERIFY(inputs->isEnabled());
        const QList<QAction*> items = inputs->actions();
        QCOMPARE(items.size(), 2);
        // The & is doubled so the menu shows it rather than taking it as a shortcut marker.
        QCOMPARE(items[0]->text(), QStringLiteral("second && last (13 バイト)"));
        QCOMPARE(items[1]->text(), QStringLiteral("user (14 バイト)"));
        items[1]->trigger();
        QCOMPARE(TForm1::BoxText(*ui().Memo1), QStringLiteral("user\npassword\n"));
        // A single undo brings back the typed text, so the replacement was one undo step.
        ui().Memo1->undo();
        QCOMPARE(TForm1::BoxText(*ui().Memo1), QStringLiteral("typed now"));
    }
};

QTEST_MAIN(WindowFieldHistoryTest)
#include "tst_window_fieldhistory.moc"
