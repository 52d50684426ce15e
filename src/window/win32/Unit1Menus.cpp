// The menu bar's items, and the parts of it that the logic fills at run time: a menu
// about to open is told to the logic (the ファイル menu then reads the recent files anew),
// and a submenu's items are the logic's, each choice handed back by its place.
#include "Unit1.h"

#include <algorithm>

void TForm1::AppendMenuItem(HMENU popup, const MenuItemDescription& item, std::size_t& number) {
    if (item.Name == nullptr) {
        AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
        return;
    }
    if (item.Submenu) {
        // Keeps its number, so that the table's items after it keep theirs.
        ++number;
        HMENU submenu = CreatePopupMenu();
        AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), item.Text);
        submenus_.push_back({submenu, item.Name});
        return;
    }
    AppendMenuA(popup, MF_STRING, static_cast<UINT_PTR>(kFirstMenuItemId) + number++, item.Text);
}

void TForm1::SetSubmenuItems(const std::string& submenu, const std::vector<SubmenuItem>& items) {
    for (std::size_t block = 0; block < submenus_.size(); ++block) {
        HMENU menu = submenus_[block].first;
        if (submenu != submenus_[block].second)
            continue;
        while (GetMenuItemCount(menu) > 0)
            DeleteMenu(menu, 0, MF_BYPOSITION);
        const std::size_t count = std::min<std::size_t>(items.size(), kSubmenuItemIds);
        for (std::size_t index = 0; index < count; ++index) {
            const UINT_PTR id =
                static_cast<UINT_PTR>(kFirstSubmenuItemId) + block * kSubmenuItemIds + index;
            AppendMenuA(menu, MF_STRING | (items[index].Enabled ? 0u : MF_GRAYED), id,
                        items[index].Text.c_str());
        }
    }
}

void TForm1::OnSubmenuCommand(int id) {
    if (id < kFirstSubmenuItemId)
        return;
    const auto offset = static_cast<std::size_t>(id - kFirstSubmenuItemId);
    const std::size_t block = offset / kSubmenuItemIds;
    if (block < submenus_.size() && eventsOn_)
        logic_.SubmenuItemClick(submenus_[block].second, offset % kSubmenuItemIds);
}

bool TForm1::OnMenuOpening(HMENU popup) {
    for (const auto& [menu, name] : menuPopups_) {
        if (menu == popup) {
            if (eventsOn_)
                logic_.MenuOpening(name);
            return true;
        }
    }
    return false;
}
