// The text boxes' own commands: the context menu with "名前を付けて保存..." (and, in the
// output boxes, "出力（時刻順）"), Ctrl+S in a box, the window of both streams in order, the copy
// question of the large-text view, and the window's timer that lets the logic follow a save in the
// background.
#include "Translate.h"
#include "Unit1.h"

#include "TMemo.h"
#include "TextSnapshot.h"
#include "TimeOrderedWindow.h"

#include <QMenu>
#include <QShortcut>
#include <QTimer>

void TForm1::ConnectBoxCommands() {
    timer_ = new QTimer(this);
    timer_->setInterval(kTimerMilliseconds);
    connect(timer_, &QTimer::timeout, this, [this] { Raise("Form1", WindowEvent::Timer); });

    for (QPlainTextEdit* box :
         std::initializer_list<QPlainTextEdit*>{ui_.Memo1, ui_.Memo2, ui_.Memo3}) {
        const auto showMenu = [this, box](QPoint global) {
            std::unique_ptr<QMenu> menu(BoxMenu(box, global));
            menu->exec(global);
        };
        if (auto* memo = qobject_cast<TMemo*>(box)) {
            connect(memo, &TMemo::ContextMenuAt, this, showMenu);
            memo->SetCopyQuestion([this](std::size_t bytes) {
                bool agreed = false;
                RunGuarded([&] { agreed = logic_->CopyConfirmed(bytes); });
                return agreed;
            });
        } else {
            box->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(box, &QWidget::customContextMenuRequested, this,
                    [box, showMenu](QPoint at) { showMenu(box->viewport()->mapToGlobal(at)); });
        }
        // Ctrl+S while the box (or the large-text view in it) has the focus.
        auto* saveKey = new QShortcut(QKeySequence::Save, box);
        saveKey->setContext(Qt::WidgetWithChildrenShortcut);
        connect(saveKey, &QShortcut::activated, this, [this, box] {
            Raise(box->objectName().toUtf8().constData(), WindowEvent::SaveAs);
        });
    }
    ConnectLinks();
}

QMenu* TForm1::BoxMenu(QPlainTextEdit* box, std::optional<QPoint> at) {
    auto* memo = qobject_cast<TMemo*>(box);
    QMenu* menu = memo ? memo->CreateContextMenu(this) : box->createStandardContextMenu();
    menu->setObjectName(box->objectName() + QStringLiteral("Menu"));
    menu->addSeparator();
    const QByteArray name = box->objectName().toUtf8();
    QAction* save = menu->addAction(QString::fromUtf8(VT_("名前を付けて保存...")), this,
                                    [this, name] { Raise(name.constData(), WindowEvent::SaveAs); });
    save->setObjectName(QStringLiteral("SaveAs"));
    save->setShortcut(QKeySequence::Save);
    if (box == ui_.Memo1)
        AddInputHistoryMenu(*menu);
    if (memo && box != ui_.Memo1) {
        AddOpenLinkItem(*menu, *memo, at);
        // The run's bytes as the program wrote them, escapes and CRs included.
        QAction* raw =
            menu->addAction(QString::fromUtf8(VT_("受信したままのバイトを保存...")), this,
                            [this, name] { Raise(name.constData(), WindowEvent::SaveRawAs); });
        raw->setObjectName(QStringLiteral("SaveRawAs"));
        QAction* timeOrdered = menu->addAction(QString::fromUtf8(VT_("出力（時刻順）")), this,
                                               [this] { Raise("N4", WindowEvent::Click); });
        timeOrdered->setObjectName(QStringLiteral("TimeOrdered"));
    }
    return menu;
}

void TForm1::ShowTimeOrderedView() {
    if (!timeOrderedWindow_)
        timeOrderedWindow_ = new TTimeOrderedWindow(
            [this]() -> const TimedOutput& { return logic_->ShownOutput(); }, this);
    timeOrderedWindow_->ShowAndRaise();
}

std::shared_ptr<const TextSnapshot> TForm1::BoxSnapshot(const std::string& memo) {
    if (memo == "Memo1")
        return std::make_shared<TextSnapshot>(InputText());
    return (memo == "Memo2" ? ui_.Memo2 : ui_.Memo3)->Snapshot();
}

void TForm1::SetMenuChecked(const std::string& item, bool checked) {
    if (auto* action = findChild<QAction*>(QString::fromStdString(item)))
        action->setChecked(checked);
}

void TForm1::SetTimer(bool on) {
    if (on)
        timer_->start();
    else
        timer_->stop();
}
