// "名前を付けて保存...", すべて選択 and コピー in the real window's boxes: the context menu
// holds the save item, Ctrl+S and the menu save the box's bytes (a spilled capture in the
// large-text view included) to the file the scripted dialog names, and a select all + copy
// puts the whole text on the clipboard, after the question above its size.
#include "tst_window_support.h"

#include "LazyTextView.h"
#include "OutputCapture.h"
#include "TMemo.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>

namespace {

std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "行 " + std::to_string(i) + " of the output\n";
    return text;
}

QStringList ItemTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* item : menu.actions()) {
        if (!item->isSeparator())
            texts << item->text();
    }
    return texts;
}

QAction* Item(const QMenu& menu, const QString& text) {
    for (QAction* item : menu.actions()) {
        if (item->text() == text)
            return item;
    }
    return nullptr;
}

} // namespace

class WindowSaveTest : public QObject {
    Q_OBJECT

    TemporaryFolder folder_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    std::string text_;
    std::shared_ptr<OutputCapture> capture_;

    TMemo* Memo2() { return window_->Controls().Memo2; }

    // Waits for the save in the background to end, as panel 0 says.
    bool SaveEnded() {
        return QTest::qWaitFor([this] { return !window_->Logic().Saving(); }, 60000) &&
               QTest::qWaitFor([this] { return !window_->StatusText().startsWith("保存中"); },
                               5000);
    }

  private slots:
    void init() {
        dialogs_ = ScriptedDialogs();
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // Memo2 shows a finished capture, most of it in its temporary file, in the view.
        text_ = Lines(100000);
        capture_ = std::make_shared<OutputCapture>(4096);
        Memo2()->BeginLive(capture_);
        QVERIFY(capture_->Append(text_.data(), text_.size()));
        Memo2()->LiveUpdate();
        capture_->Finish();
        Memo2()->EndLive();
        QVERIFY(capture_->Spilled());
        QVERIFY(Memo2()->IsLazy());
    }
    void cleanup() { window_.reset(); }

    void eachBoxMenuHoldsSaveAs() {
        for (QPlainTextEdit* box :
             {window_->Controls().Memo1, static_cast<QPlainTextEdit*>(window_->Controls().Memo2),
              static_cast<QPlainTextEdit*>(window_->Controls().Memo3)}) {
            const std::unique_ptr<QMenu> menu(window_->BoxMenu(box));
            QVERIFY2(ItemTexts(*menu).contains("名前を付けて保存..."),
                     qPrintable(box->objectName()));
        }
        // The large-text view's menu has the editing commands as they apply.
        const std::unique_ptr<QMenu> menu(window_->BoxMenu(Memo2()));
        QCOMPARE(ItemTexts(*menu),
                 QStringList({"リンクを開く", "元に戻す(&U)", "切り取り(&T)", "コピー(&C)",
                              "貼り付け(&P)", "削除(&D)", "すべて選択(&A)", "名前を付けて保存...",
                              "受信したままのバイトを保存...", "出力（時刻順）"}));
        QVERIFY(!Item(*menu, "コピー(&C)")->isEnabled()); // nothing selected
        QVERIFY(Item(*menu, "すべて選択(&A)")->isEnabled());
    }

    void ctrlSSavesTheBoxBytes() {
        // The large view over the spilled capture, edited, and the input box with its
        // line breaks.
        const std::string out = folder_ / "out.txt";
        dialogs_.FileAnswer = {out};
        Memo2()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "tail");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(SaveEnded());
        QCOMPARE(ReadWholeFile(out), text_ + "tail");
        QCOMPARE(window_->StatusText(), FieldTextFromBytes("保存しました: " + out));

        const std::string in = folder_ / "in.txt";
        dialogs_.FileAnswer = {in};
        window_->Controls().Memo1->setPlainText(QStringLiteral("一\n二\n"));
        window_->Controls().Memo1->setFocus();
        QTest::keyClick(window_->Controls().Memo1, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(SaveEnded());
        QCOMPARE(ReadWholeFile(in), std::string("一\n二\n"));
        QVERIFY(dialogs_.Errors.empty());
    }

    void theMenuSavesTheBox() {
        const std::string err = folder_ / "err.txt";
        dialogs_.FileAnswer = {err};
        window_->Controls().Memo3->ReplaceText("エラー\n");
        const std::unique_ptr<QMenu> menu(window_->BoxMenu(window_->Controls().Memo3));
        menu->findChild<QAction*>(QStringLiteral("SaveAs"))->trigger();
        QVERIFY(SaveEnded());
        QCOMPARE(ReadWholeFile(err), std::string("エラー\n"));
    }

    void selectAllAndCopyTakeTheWholeText() {
        window_->Logic().SetCopyQuestionBytes(1000);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        std::unique_ptr<QMenu> menu(window_->BoxMenu(Memo2()));
        Item(*menu, "すべて選択(&A)")->trigger();
        // Above the question's size: nothing is copied unless the user agrees.
        dialogs_.ConfirmAnswer = false;
        menu.reset(window_->BoxMenu(Memo2()));
        Item(*menu, "コピー(&C)")->trigger();
        QCOMPARE(dialogs_.Questions.size(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        dialogs_.ConfirmAnswer = true;
        Memo2()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(dialogs_.Questions.size(), 2);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(text_));
    }
};

QTEST_MAIN(WindowSaveTest)
#include "tst_window_save.moc"
