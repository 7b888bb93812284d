// What TMenu, TMenuItem and the builder share: the Windows menu flags, the
// sub-menu test, how Windows knows an item, and the item id counter.
#pragma once

#include "corvane/menu.h"

namespace cz::menus {

enum : int {
  kGrayed = 1,
  kDisabled = 2,
  kBitmap = 4,
  kChecked = 8,
  kPopup = 16,
  kMenuBreak = 64,
  kHilite = 128,
  kOwnerDraw = 256,
  kByPosition = 1024,
  kSeparator = 2048,
  kHelp = 16384,
};

// The item opens a sub-menu: its bAction is a TMenu.
bool opensSubMenu(const Item& item);

// How Windows knows an item in its menu: an item that opens a sub-menu by its
// position there (its nId is no command id), any other by its command id.
struct WindowsItem {
  Item nItem;
  int byFlag;  // kByPosition or 0
};
WindowsItem windowsItem(const Item& item);

// An item of a resource menu keeps its id from Windows; the counter hands it
// to no other item while it lives.
void holdId(const Item& item);

// A loaded item takes the id its record names when that id is a menu item id
// no other live item holds; else it keeps its own.
void adoptId(const Item& item, std::int64_t id);

}  // namespace cz::menus
