// The menu bar's parts that the logic fills at run time: a menu about to open is told to
// the logic (the ファイル menu then reads the recent files anew), and a submenu's items are
// the logic's, each choice handed back by its place.
#include "Unit1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void TForm1::ConnectMenuOpening() {
    for (const MenuDescription& description : MainWindowMenus()) {
        const char* name = description.Name;
        if (auto* menu = findChild<QMenu*>(QString::fromUtf8(name)))
            connect(menu, &QMenu::aboutToShow, this, [this, name] { logic_->MenuOpening(name); });
    }
}

void TForm1::SetSubmenuItems(const std::string& submenu, const std::vector<SubmenuItem>& items) {
    auto* menu = findChild<QMenu*>(QString::fromStdString(submenu));
    if (menu == nullptr)
        return;
    menu->clear();
    for (std::size_t index = 0; index < items.size(); ++index) {
        QAction* action = menu->addAction(QString::fromStdString(items[index].Text));
        action->setEnabled(items[index].Enabled);
        // Queued: the load may show a message box, which must not open inside the menu's
        // own handling of the click.
        connect(
            action, &QAction::triggered, this,
            [this, submenu, index] { logic_->SubmenuItemClick(submenu, index); },
            Qt::QueuedConnection);
    }
}
