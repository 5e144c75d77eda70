#pragma once
// The main window's menu items as a user reaches them: by the menu bar's
// title, then down through submenus with the keys, then a click on the item.
#include <string>
#include <vector>

class QAction;

namespace sequences {

class Answers;

// The object names of the items the tester may choose, in the menus' order.
const std::vector<std::string>& MenuItems();
// The weight of an item in the choice of steps.
int MenuWeight(const std::string& item);
// What the item may do: open, make, read or restore a project; edit the
// program; take the last edit back.
struct MenuTraits {
  bool reloads = false, edits = false, undoes = false;
};
MenuTraits MenuItemTraits(const std::string& item);
// Chooses the item through the menu bar; false when the user can't reach it
// (no such item, hidden or disabled), with every menu closed again.
bool ClickMenuItem(const std::string& item, Answers& answers);

}  // namespace sequences
