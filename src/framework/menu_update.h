// The command-update walk: before a popup menu opens, each item's update
// handler may set its check mark or enable state, so the menu always shows
// the program's current state whatever the resource says.
#pragma once
#include <windows.h>

#include <functional>

namespace fw {

// What an update handler may change on one menu item.
class CmdUI {
public:
    CmdUI(HMENU menu, UINT index, UINT id) : menu_(menu), index_(index), id_(id) {}
    UINT id() const { return id_; }
    HMENU menu() const { return menu_; }
    UINT index() const { return index_; }
    void SetCheck(bool checked) const;
    void Enable(bool enabled) const;

private:
    HMENU menu_;
    UINT index_;
    UINT id_;
};

// Returns true when it handled the item's id. Items without a handler keep
// their state.
using UpdateHandler = std::function<bool(const CmdUI&)>;

// Walks the items of `menu` in order: separators are skipped; an item that
// opens a submenu stands for its submenu's first item (skipped when that is
// a separator or another submenu). When a handler removes items, the walk
// steps back by the number removed and skips the items that share the
// current id.
void UpdateMenuCommands(HMENU menu, const UpdateHandler& handler);

}  // namespace fw
