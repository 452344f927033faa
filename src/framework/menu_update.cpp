/*
 * Walks a popup's items before it opens, giving each command's handler a CmdUI that changes the
 * item's check or enable state by position.
 */
#include "framework/menu_update.h"

namespace fw {

void CmdUI::SetCheck(bool checked) const
{
    ::CheckMenuItem(menu_, index_, MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void CmdUI::Enable(bool enabled) const
{
    ::EnableMenuItem(menu_, index_, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
}

namespace {
constexpr UINT kSubmenu = static_cast<UINT>(-1);

// The command id an item stands for, or 0 when it has none to update.
UINT CommandOf(HMENU menu, int index)
{
    const UINT id = ::GetMenuItemID(menu, index);
    // A submenu item gives -1, and then takes the id of its submenu's first item.
    if (id != kSubmenu) return id;
    HMENU sub = ::GetSubMenu(menu, index);
    const UINT first = sub ? ::GetMenuItemID(sub, 0) : 0;
    return first == kSubmenu ? 0 : first;
}
}  // namespace

void UpdateMenuCommands(HMENU menu, const UpdateHandler& handler)
{
    int count = ::GetMenuItemCount(menu);
    for (int index = 0; index < count; ++index) {
        const UINT id = CommandOf(menu, index);
        if (id == 0) continue;
        handler(CmdUI(menu, static_cast<UINT>(index), id));

        const int now = ::GetMenuItemCount(menu);
        // With 5 items, removing 2 at index 3 drops the index to 1, then steps past the items that
        // share the id.
        if (now < count) {
            index -= count - now;
            while (index + 1 < now && CommandOf(menu, index + 1) == id) ++index;
        }
        count = now;
    }
}

}  // namespace fw
