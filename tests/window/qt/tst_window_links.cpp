// Links to files in the real window's output boxes, in the editor and in the large-text
// view: "src/a.cpp:3: error" names a file of the job's working folder and is drawn
// underlined in the link colour; Ctrl+click, "リンクを開く" and Ctrl+Enter start the editor
// (a stand-in that logs its arguments) at its line. "missing.cpp:4: error" names no file:
// not underlined, no pointing hand, nothing opens.
#include "tst_window_support.h"

#include "LazyTextView.h"
#include "TMemo.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "WindowLook.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTextBlock>

#include <filesystem>

namespace {

const std::string kText = "src/a.cpp:3: error\nmissing.cpp:4: error\n";

// The stand-in editor's log lines, once it has written them.
QStringList EditorLog(const std::string& path) {
    if (!QTest::qWaitFor([&] { return std::filesystem::exists(path); }, 30000))
        return {};
    return QString::fromStdString(ReadWholeFile(path)).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class WindowLinksTest : public QObject {
    Q_OBJECT

    TemporaryFolder folder_;
    TemporaryFolder logFolder_;
    EnvironmentKeeper editor_{"VELBRASK_EDITOR"};
    EnvironmentKeeper logVariable_{"FAKE_EDITOR_LOG"};
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> window_;
    const std::string log_ = logFolder_ / "log";

    TMemo* Memo2() { return window_->Controls().Memo2; }

    // Memo2 holds kText, in the editor or (followed by enough lines) in the large view.
    void Fill(bool large) {
        std::string text = kText;
        if (large) {
            while (text.size() <= TMemo::kLazyThreshold)
                text += "filler line of the output\n";
        }
        Memo2()->ReplaceText(std::move(text));
        QCOMPARE(Memo2()->IsLazy(), large);
    }

    // The widget that gets the mouse in Memo2, and the middle of the character at
    // `column` of line `row` in it.
    QWidget* Surface() {
        return Memo2()->IsLazy() ? Memo2()->LazyView()->viewport() : Memo2()->viewport();
    }
    QPoint PointOf(int row, int column) {
        if (Memo2()->IsLazy()) {
            const QFontMetrics metrics(Memo2()->LazyView()->font());
            const QString line = QString::fromStdString(kText).split('\n')[row];
            const int x = kTextBoxMargin + metrics.horizontalAdvance(line.left(column)) +
                          metrics.horizontalAdvance(line[column]) / 2;
            return QPoint(x,
                          kTextBoxMargin + row * metrics.lineSpacing() + metrics.lineSpacing() / 2);
        }
        QTextCursor at(Memo2()->document()->findBlockByNumber(row));
        at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        const QRect before = Memo2()->cursorRect(at);
        at.movePosition(QTextCursor::Right);
        const QRect after = Memo2()->cursorRect(at);
        return QPoint((before.x() + after.x()) / 2, before.center().y());
    }
    void CtrlClick(QPoint at) {
        QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ControlModifier, at);
    }
    Qt::CursorShape ShapeWithCtrlAt(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, Surface()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::ControlModifier);
        QApplication::sendEvent(Surface(), &move);
        return Surface()->cursor().shape();
    }
    // Whether pixels of the link colour show under the line `row`.
    bool Underlined(int row) {
        const QImage image = Surface()->grab().toImage();
        const QColor link = Memo2()->palette().color(QPalette::Link);
        const int height = QFontMetrics(Memo2()->font()).lineSpacing();
        const int top = PointOf(row, 0).y() - height / 2;
        for (int y = std::max(0, top); y < std::min(image.height(), top + height + 2); ++y) {
            for (int x = 0; x < image.width() / 2; ++x) {
                if (image.pixelColor(x, y) == link)
                    return true;
            }
        }
        return false;
    }
    QStringList Expected() const {
        return {"helper_fake_editor", QString::fromStdString(folder_ / "src/a.cpp"), "3"};
    }

  private slots:
    void init() {
        std::filesystem::create_directories(folder_ / "src");
        WriteWholeFile(folder_ / "src/a.cpp", "int a;\n");
        std::filesystem::remove(log_);
        RestoreEnvironment("FAKE_EDITOR_LOG", log_.c_str());
        RestoreEnvironment("VELBRASK_EDITOR",
                           (std::string(HELPER_FAKE_EDITOR) + " {file} {line}").c_str());
        dialogs_ = ScriptedDialogs();
        window_ = MakeWindow(dialogs_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->SetText(SettingKey::Folder, folder_.Path());
    }
    void cleanup() { window_.reset(); }

    void ctrlClickOpensAnExistingFile_data() {
        QTest::addColumn<bool>("large");
        QTest::newRow("editor") << false;
        QTest::newRow("large view") << true;
    }
    void ctrlClickOpensAnExistingFile() {
        QFETCH(bool, large);
        Fill(large);
        QVERIFY(QTest::qWaitFor([this] { return Underlined(0); }));
        QVERIFY(!Underlined(1));
        QCOMPARE(ShapeWithCtrlAt(PointOf(0, 4)), Qt::PointingHandCursor);
        QCOMPARE(ShapeWithCtrlAt(PointOf(1, 4)), Qt::IBeamCursor);
        // The missing file first: were it opened, its editor's log would name it.
        CtrlClick(PointOf(1, 4));
        CtrlClick(PointOf(0, 4));
        QCOMPARE(EditorLog(log_), Expected());
        QVERIFY(dialogs_.Messages.empty());
    }

    void theMenuEntryOpensTheLinkAtTheClick_data() { ctrlClickOpensAnExistingFile_data(); }
    void theMenuEntryOpensTheLinkAtTheClick() {
        QFETCH(bool, large);
        Fill(large);
        const std::unique_ptr<QMenu> missing(
            window_->BoxMenu(Memo2(), Surface()->mapToGlobal(PointOf(1, 2))));
        QVERIFY(!missing->findChild<QAction*>(QStringLiteral("OpenLink"))->isEnabled());
        const std::unique_ptr<QMenu> menu(
            window_->BoxMenu(Memo2(), Surface()->mapToGlobal(PointOf(0, 2))));
        QAction* open = menu->findChild<QAction*>(QStringLiteral("OpenLink"));
        QCOMPARE(open->text(), QStringLiteral("リンクを開く"));
        QVERIFY(open->isEnabled());
        open->trigger();
        QCOMPARE(EditorLog(log_), Expected());
    }

    void ctrlEnterOpensTheLinkAtTheCaret_data() { ctrlClickOpensAnExistingFile_data(); }
    void ctrlEnterOpensTheLinkAtTheCaret() {
        QFETCH(bool, large);
        Fill(large);
        const QString before = Memo2()->Text();
        Memo2()->setFocus();
        QTest::mouseClick(Surface(), Qt::LeftButton, Qt::NoModifier, PointOf(0, 5));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(EditorLog(log_), Expected());
        QCOMPARE(Memo2()->Text(), before); // no line break typed
    }
};

QTEST_MAIN(WindowLinksTest)
#include "tst_window_links.moc"
