// The large-text view's context menu: the editing commands of a text box, each enabled as
// it applies (a read-only view, while its capture grows, only copies and selects).
#include "LazyTextView.h"
#include "Translate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

// The menu is built anew for each request, so every item's state is that of the moment; the parent
// owns it.
QMenu* TLazyTextView::CreateContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const bool editable = !readOnly_;
    const bool selected = HasSelection();
    const auto add = [this, menu](const QString& text, QKeySequence::StandardKey keys, bool enabled,
                                  auto command) {
        QAction* item = menu->addAction(text, this, command);
        item->setShortcut(keys);
        item->setEnabled(enabled);
    };
    // Undo needs an editable view and a step the text can undo.
    add(QString::fromUtf8(VT_("元に戻す(&U)")), QKeySequence::Undo, editable && text_.CanUndo(),
        [this] { UndoStep(true); });
    menu->addSeparator();
    add(QString::fromUtf8(VT_("切り取り(&T)")), QKeySequence::Cut, editable && selected,
        [this] { CutSelection(); });
    // Copy needs only a selection, so a read-only view still copies; a large copy can still be
    // refused by MayCopy.
    add(QString::fromUtf8(VT_("コピー(&C)")), QKeySequence::Copy, selected,
        [this] { CopySelection(); });
    // Enabled only while the clipboard holds text; the command reads the clipboard again when
    // chosen.
    add(QString::fromUtf8(VT_("貼り付け(&P)")), QKeySequence::Paste,
        editable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { ReplaceSelection(QGuiApplication::clipboard()->text()); });
    add(QString::fromUtf8(VT_("削除(&D)")), QKeySequence::Delete, editable && selected,
        [this] { DeleteSelection(); });
    menu->addSeparator();
    // SelectAll indexes the whole text first, so the selection reaches its end.
    add(QString::fromUtf8(VT_("すべて選択(&A)")), QKeySequence::SelectAll, Size() > 0,
        [this] { SelectAll(); });
    return menu;
}
