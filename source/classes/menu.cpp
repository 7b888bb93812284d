// TMenu: a window's menu bar, a popup, a sub-menu or a window's system menu,
// holding its Windows menu and its items; the menu module's functions that
// search, end, build from resources and copy menus; the popup registry.
#include "corvane/menu.h"

#include "corvane/window.h"
#include "context_help.h"
#include "menu_shared.h"
#include "object_helpers.h"
#include "persistence.h"

namespace cz {
namespace {

using M = TMenuData;
using I = TMenuItemData;
using W = TWindowData;
using namespace menus;

// PopupMenuRegistry: every popup from New and every sub-menu that Add
// appended, until End; GetPopup searches it by handle.
const Item& popupRegistry() {
  static const Item list = Item::array();
  return list;
}

// The popups that Activate is running now, innermost last.
const Item& trackedPopups() {
  static const Item list = Item::array();
  return list;
}

Item& lastItem() {
  static Item& item = TMenuClass().classData("oLastItem");
  return item;
}

bool hasPrompt(const Item& item) { return !empty(item[I::cPrompt]); }
int flagIf(bool on, int flag) { return on ? flag : 0; }

// The item that answers to nId: by command id, or by the handle of the
// sub-menu it opens, at any depth; NIL when none.
Item searchItem(const Item& items, const Item& nId) {
  for (std::size_t i = 1, n = items.isArray() ? items.len() : 0; i <= n; ++i) {
    const Item& item = items[i];
    if (sameHandle(item[I::nId], nId)) return item;
    if (!opensSubMenu(item)) continue;
    const Item& sub = item[I::bAction];
    if (sameHandle(sub[M::hMenu], nId)) return item;
    Item found = searchItem(sub[M::aMenuItems], nId);
    if (found.isObject()) return found;
  }
  return Item();
}

// The sub-menu of oMenu, at any depth, whose handle is hMenu; NIL when none.
Item searchSubMenu(const Item& oMenu, const Item& hMenu) {
  const Item& items = oMenu[M::aMenuItems];
  for (std::size_t i = 1, n = items.isArray() ? items.len() : 0; i <= n; ++i) {
    const Item& sub = items[i][I::bAction];
    if (!sub.isObject()) continue;
    if (sameHandle(sub.send("hMenu"_m), hMenu)) return sub;
    Item found = searchSubMenu(sub, hMenu);
    if (found.isObject()) return found;
  }
  return Item();
}

// Sends End to every item at every depth, a sub-menu's items before the item
// that opens it.
void destroyItems(const Item& items) {
  for (std::size_t i = 1, n = items.isArray() ? items.len() : 0; i <= n; ++i) {
    const Item item = items[i];
    if (opensSubMenu(item)) destroyItems(item[I::bAction][M::aMenuItems]);
    item.send("End"_m);
  }
}

void runItem(const Item& menu, const Item& item) {
  if (item[I::bAction].isBlock())
    item[I::bAction].eval(item);
  else
    item[I::OnClick].eval(menu[M::oWnd], item);
}

// An item that Add or Insert puts into Windows is drawn by the library when
// it has a bitmap or, on NT, when it is no top-level bar item and the menu no
// system menu.
bool ownerDrawn(const Item& menu, const Item& item, bool root) {
  return hasHandle(item[I::hBitmap]) ||
         (call("ISWINNT"_f).log() && !root && !menu[M::lSysMenu].log());
}

struct Entry {
  int flags;
  Item id, content;
};

Entry appendEntry(const Item& self, const Item& item, bool root) {
  bool look2007 = self[M::l2007].log();
  int state = flagIf(item[I::lChecked].log(), kChecked) + flagIf(item[I::lHelp].log(), kHelp) +
              flagIf(item[I::lBreak].log(), kMenuBreak);
  if (opensSubMenu(item)) {
    Item sub = item[I::bAction][M::hMenu];
    state += flagIf(!item[I::lActive].log(), kGrayed);
    if (!hasPrompt(item)) return {kPopup + kBitmap + state, sub, item[I::hBitmap]};
    bool drawn = look2007 || ownerDrawn(self, item, root);
    return {kPopup + flagIf(drawn, kOwnerDraw) + state, sub, item[I::cPrompt]};
  }
  if (hasPrompt(item)) {
    int look = !item[I::lActive].log()
                   ? kDisabled + kGrayed + kOwnerDraw
                   : flagIf(look2007 || ownerDrawn(self, item, root), kOwnerDraw);
    return {look + state, item[I::nId], item[I::cPrompt]};
  }
  if (hasHandle(item[I::hBitmap]))
    return {kBitmap + flagIf(item[I::lBreak].log(), kMenuBreak), item[I::nId], item[I::hBitmap]};
  return {kSeparator + flagIf(look2007, kOwnerDraw), item[I::nId], ""};
}

// Inserted items differ from appended ones on purpose: no 2007 look, a
// disabled item is not owner-drawn, a sub-menu carries no check or grey.
Entry insertEntry(const Item& self, const Item& item) {
  int placing = flagIf(item[I::lHelp].log(), kHelp) + flagIf(item[I::lBreak].log(), kMenuBreak);
  if (opensSubMenu(item)) {
    Item sub = item[I::bAction][M::hMenu];
    if (!hasHandle(item[I::hBitmap])) return {kPopup + placing, sub, item[I::cPrompt]};
    return {kPopup + kBitmap + placing, sub, item[I::hBitmap]};
  }
  if (hasPrompt(item)) {
    int look = item[I::lActive].log() ? flagIf(ownerDrawn(self, item, false), kOwnerDraw)
                                      : kDisabled + kGrayed;
    return {look + flagIf(item[I::lChecked].log(), kChecked) + placing, item[I::nId],
            item[I::cPrompt]};
  }
  if (hasHandle(item[I::hBitmap]))
    return {kBitmap + flagIf(item[I::lBreak].log(), kMenuBreak), item[I::nId], item[I::hBitmap]};
  return {kSeparator, item[I::nId], ""};
}

// New(lPopup, oWnd, l2007)
Item TMenu_New(Frame& f) {
  const Item& self = f.self();
  bool popup = orDefault(f[1], false).log();
  self[M::hMenu] = popup ? call("CREATEPOPUPMENU"_f) : call("CREATEMENU"_f);
  self[M::aMenuItems] = Item::array();
  self[M::lSysMenu] = false;
  self[M::lPopup] = popup;
  self[M::l2007] = orDefault(f[3], false);
  if (popup) popupRegistry().push(self);
  if (f[2].isObject()) f[2].send("SetMenu"_m, self);
  return self;
}

Item menuOfItems(const Item& hMenu);

// The items of a Windows menu as TMenuItem objects, sub-menus as TMenu
// objects, all made without New.
void resBuild(const Item& menu) {
  const Item& hMenu = menu[M::hMenu];
  for (long p = 0, n = call("GETMITEMCOUNT"_f, hMenu).nl(); p < n; ++p) {
    Item item = TMenuItemClass().instance();
    Item state = call("GETMENUSTATE"_f, hMenu, p, kByPosition);
    item[I::nId] = call("GETMITEMID"_f, hMenu, p);
    item[I::cPrompt] = call("GETMENUSTRING"_f, hMenu, p, kByPosition);
    item[I::cMsg] = "";
    item[I::lChecked] = (state.nl() & kChecked) != 0;
    item[I::lActive] = (state.nl() & (kDisabled + kGrayed)) == 0;
    item[I::oMenu] = menu;
    item[I::hBitmap] = 0;
    item[I::lHelp] = false;
    item[I::lBreak] = (state.nl() & kMenuBreak) != 0;
    menu[M::aMenuItems].push(item);
    Item hSub = call("GETSUBMENU"_f, hMenu, p);
    if (hasHandle(hSub)) {
      item[I::bAction] = menuOfItems(hSub);
    } else {
      holdId(item);
    }
  }
}

Item menuOfItems(const Item& hMenu) {
  Item sub = TMenuClass().instance();
  sub[M::hMenu] = hMenu;
  sub[M::lSysMenu] = false;
  sub[M::aMenuItems] = Item::array();
  resBuild(sub);
  return sub;
}

// Copies the items of hSrc, sub-menus first, onto the end of hDest.
void menuClone(const Item& hDest, const Item& hSrc) {
  for (long p = 0, n = call("GETMITEMCOUNT"_f, hSrc).nl(); p < n; ++p) {
    Item hSub = call("GETSUBMENU"_f, hSrc, p), hCopy;
    if (hasHandle(hSub)) {
      hCopy = call("CREATEPOPUPMENU"_f);
      menuClone(hCopy, hSub);
    }
    long state = call("GETMENUSTATE"_f, hSrc, p, kByPosition).nl();
    if (state & kSeparator)
      call("APPENDMENU"_f, hDest, kSeparator, call("GETMITEMID"_f, hSrc, p), "");
    else
      call("APPENDMENU"_f, hDest, state & 0xFF,
           hasHandle(hSub) ? hCopy : call("GETMITEMID"_f, hSrc, p),
           call("GETMENUSTRING"_f, hSrc, p, kByPosition));
  }
}

// ReDefine(cResName | nResId, lPopup)
Item TMenu_ReDefine(Frame& f) {
  const Item& self = f.self();
  self[M::hMenu] = call("LOADMENU"_f, call("GETRESOURCES"_f), f[1]);
  self[M::aMenuItems] = Item::array();
  self[M::lSysMenu] = false;
  self[M::lPopup] = f[2];
  if (f[2].log()) {
    Item loaded = self[M::hMenu];
    self[M::hMenu] = call("CREATEPOPUPMENU"_f);
    menuClone(self[M::hMenu], loaded);
    call("DESTROYMENU"_f, loaded);
  }
  resBuild(self);
  return self;
}

Item TMenu_NewSys(Frame& f) {
  const Item& self = f.self();
  if (f[1].isObject()) {
    self[M::oWnd] = f[1];
    self[M::hMenu] = call("GETSYSTEMMENU"_f, f[1][W::hWnd], false);
  }
  self[M::aMenuItems] = Item::array();
  self[M::lSysMenu] = true;
  self[M::lPopup] = false;
  return self;
}

// Add(oItem, lRoot): lRoot for the items of a menu bar's top level.
Item TMenu_Add(Frame& f) {
  const Item& self = f.self();
  const Item& item = f[1];
  if (self[M::l2007].isNil()) self[M::l2007] = false;
  self[M::aMenuItems].push(item);
  item[I::oMenu] = self;
  Entry e = appendEntry(self, item, orDefault(f[2], false).log());
  call("APPENDMENU"_f, self[M::hMenu], e.flags, e.id, e.content);
  if (opensSubMenu(item)) popupRegistry().push(item[I::bAction]);
  return Item();
}

// Insert(oItem, nPos): before the item at nPos (the first for nPos below 1);
// past the last item, the same as Add.
Item TMenu_Insert(Frame& f) {
  const Item& self = f.self();
  const Item& item = f[1];
  const Item& items = self[M::aMenuItems];
  std::size_t pos = f[2].num() < 1 ? 1 : std::size_t(f[2].i64());
  if (pos > items.len()) return self.send("Add"_m, item);
  WindowsItem before = windowsItem(items[pos]);
  items.push(Item());
  for (std::size_t i = items.len(); i > pos; --i) items[i] = items[i - 1];
  items[pos] = item;
  item[I::oMenu] = self;
  Entry e = insertEntry(self, item);
  call("INSERTMENU"_f, self[M::hMenu], before.nItem, e.flags + before.byFlag, e.id, e.content);
  return Item();
}

Item TMenu_Initiate(Frame& f) {
  const Item& self = f.self();
  if (self[M::l2007].isNil()) self[M::l2007] = false;
  if (self[M::l2007].log() && call("CWINVERSION"_f).str() != "98")
    call("MITEMS2007"_f, self[M::hMenu]);
  const Item& items = self[M::aMenuItems];
  for (std::size_t i = 1; i <= items.len(); ++i) {
    const Item item = items[i];
    if (empty(item[I::bWhen])) continue;
    Item on = item[I::bWhen].eval(item);
    if (on.isLogical()) item.send(on.log() ? "Enable"_m : "Disable"_m);
  }
  return Item();
}

// Command(nId): runs the item with that id, a popup's once it has closed.
Item TMenu_Command(Frame& f) {
  const Item& self = f.self();
  Item item = searchItem(self[M::aMenuItems], f[1]);
  if (!item.isObject() || !(item[I::bAction].isBlock() || item[I::OnClick].isBlock()))
    return Item();
  if (isSet(item[I::bWhen])) {
    Item on = item[I::bWhen].eval(item);
    if (on.isLogical() && !on.log()) return Item();
  }
  lastItem() = item;
  if (self[M::lPopup].log())
    self[M::oMenuItemPopup] = item;
  else
    runItem(self, item);
  return Item();
}

Item TMenu_GetPopup(Frame& f) {
  const Item& list = popupRegistry();
  for (std::size_t i = 1; i <= list.len(); ++i)
    if (sameHandle(list[i][M::hMenu], f[1])) return list[i];
  return Item();
}

Item TMenu_HelpTopic(Frame& f) {
  showContextHelp(f.self());
  return Item();
}

// Takes the menu off the tracked list however Activate is left.
struct Tracking {
  explicit Tracking(const Item& menu) { trackedPopups().push(menu); }
  ~Tracking() { trackedPopups().resize(trackedPopups().len() - 1); }
};

// Activate(nRow, nCol, oWnd, lEnd): the menu as a popup at a point of oWnd's
// client area; its chosen item runs once the popup has closed.
Item TMenu_Activate(Frame& f) {
  const Item& self = f.self();
  const Item& wnd = f[3];
  if (!wnd.isObject()) return Item();
  bool endAfter = orDefault(f[4], true).log();
  Item point = call("CLIENTTOSCREEN"_f, wnd[W::hWnd], Item::array({f[1], f[2]}));
  const Item previous = wnd[W::oPopup];
  if (endAfter && previous.isObject() && !previous.sameAs(self)) previous.send("End"_m);
  wnd[W::oPopup] = self;
  self.send("Initiate"_m);
  Item chosen;
  {
    Tracking tracking(self);
    call("TRACKPOPUP"_f, self[M::hMenu], 2, point[1], point[2], 0, wnd[W::hWnd]);
    call("SYSREFRESH"_f);
    chosen = self[M::oMenuItemPopup];
    self[M::oMenuItemPopup] = Item();
  }
  if (chosen.isObject()) runItem(self, chosen);
  if (endAfter) {
    self.send("End"_m);
    wnd[W::oPopup] = Item();
  }
  return Item();
}

Item TMenu_DelItems(Frame& f) {
  const Item& items = f.self()[M::aMenuItems];
  while (items.isArray() && items.len() > 0) {
    std::size_t n = items.len();
    items[n].send("Destroy"_m);
    if (items.len() == n) items.erase(n);  // an item that names another menu
  }
  return Item();
}

// Reset: the menu emptied, its items ended; a system menu becomes the
// window's default system menu again.
Item TMenu_Reset(Frame& f) {
  const Item& self = f.self();
  self.send("Destroy"_m);
  self.send("DelItems"_m);
  if (self[M::lSysMenu].log()) {
    Item hWnd = self[M::oWnd].isObject() ? self[M::oWnd][W::hWnd] : Item(0);
    call("GETSYSTEMMENU"_f, hWnd, true);
    self[M::hMenu] = call("GETSYSTEMMENU"_f, hWnd, false);
  } else {
    call("DESTROYMENU"_f, self[M::hMenu]);
    self[M::hMenu] = self[M::lPopup].log() ? call("CREATEPOPUPMENU"_f) : call("CREATEMENU"_f);
  }
  self[M::aMenuItems] = Item::array();
  return Item();
}

// End: the items, the Windows menu and the accelerators released.  Only the
// window's current bar is taken off it; a system menu is given back to the
// window as Windows had it.
Item TMenu_End(Frame& f) {
  const Item& self = f.self();
  const Item& wnd = self[M::oWnd];
  Item hWnd = wnd.isObject() ? wnd[W::hWnd] : Item(0);
  if (!self[M::lSysMenu].log() && hasHandle(self[M::hMenu]) &&
      sameHandle(call("WINDOWMENU"_f, hWnd), self[M::hMenu]))
    call("SETMENU"_f, hWnd, 0);
  self.send("Destroy"_m);
  self.send("DelItems"_m);
  if (hasHandle(self[M::hMenu])) {
    if (self[M::lSysMenu].log())
      call("GETSYSTEMMENU"_f, hWnd, true);
    else
      call("DESTROYMENU"_f, self[M::hMenu]);
    self[M::hMenu] = 0;
  }
  eraseSame(popupRegistry(), self);
  if (self[M::oAccTable].isObject()) self[M::oAccTable].send("End"_m);
  return Item();
}

Item hiliteItem(const Item& self, const Item& nPos, int hilite) {
  const Item& wnd = self[M::oWnd];
  return call("HILITEMENUITEM"_f, wnd.isObject() ? wnd[W::hWnd] : Item(0), self[M::hMenu], nPos - 1,
              hilite + kByPosition);
}

}  // namespace

bool isTrackedPopup(const Item& menu) {
  const Item& list = trackedPopups();
  for (std::size_t i = 1; i <= list.len(); ++i)
    if (list[i].sameAs(menu)) return true;
  return false;
}

CZ_CLASS(TMenu, HBObject) {
  c.classData("aProperties", Item::array({"aItems", "cVarName"}));
  c.classData("aEvents", Item::array({Item::array({"OnInit", "oMenu"})}));
  c.classData("oLastItem");

  c.method("New", TMenu_New);
  c.method("ReDefine", TMenu_ReDefine);
  c.method("NewSys", TMenu_NewSys);
  c.method("Add", TMenu_Add);
  CZ_METHOD_FN(TMenu_AddEdit, "AddEdit");
  CZ_METHOD_FN(TMenu_AddFile, "AddFile");
  CZ_METHOD_FN(TMenu_AddHelp, "AddHelp");
  CZ_METHOD_FN(TMenu_AddMdi, "AddMdi");
  c.method("aItems", [](const Item& self) { return self[M::aMenuItems]; });
  c.method("_aItems", [](const Item& self, const Item& aItems) {
    for (std::size_t i = 1; aItems.isArray() && i <= aItems.len(); ++i)
      self.send("Add"_m, aItems[i]);
  });
  c.method("Insert", TMenu_Insert);
  c.method("Initiate", TMenu_Initiate);
  c.method("Command", TMenu_Command);
  c.method("LastItem", [](const Item&) { return lastItem(); });
  c.method("Load", [](const Item& self, const Item& cImage) { return persist::load(self, cImage); });
  c.method("GetMenuItem",
           [](const Item& self, const Item& nId) { return searchItem(self[M::aMenuItems], nId); });
  c.method("GetPopup", TMenu_GetPopup);
  c.method("GetSubMenu",
           [](const Item& self, const Item& hMenu) { return searchSubMenu(self, hMenu); });
  c.method("HelpTopic", TMenu_HelpTopic);
  c.method("Activate", TMenu_Activate);
  c.method("DelItems", TMenu_DelItems);
  c.method("Refresh", [](const Item& self) {
    return self[M::oWnd].isObject() ? self[M::oWnd].send("SetMenu"_m, self) : Item();
  });
  c.method("Reset", TMenu_Reset);
  c.method("Destroy", [](const Item& self) { destroyItems(self[M::aMenuItems]); });
  c.method("End", TMenu_End);
  c.method("Hilite",
           [](const Item& self, const Item& nPos) { return hiliteItem(self, nPos, kHilite); });
  c.method("UnHilite",
           [](const Item& self, const Item& nPos) { return hiliteItem(self, nPos, 0); });
  c.method("Disable", [](const Item& self) {
    const Item& items = self[M::aMenuItems];
    for (std::size_t i = 1; i <= items.len(); ++i) items[i].send("Disable"_m);
  });
  c.method("Enable", [](const Item& self) {
    const Item& items = self[M::aMenuItems];
    for (std::size_t i = 1; i <= items.len(); ++i) items[i].send("Enable"_m);
    if (self[M::oWnd].isObject()) self.send("Refresh"_m);
  });
  c.method("Save", [](const Item& self) { return persist::save(self); });
  c.method("SaveToText",
           [](const Item& self, const Item& nIndent) { return persist::saveToText(self, nIndent); });
}

Item TMenu::New(const TMenuNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.lPopup, a.oWnd, a.l2007);
}

Item TMenu::NewSys(const Item& oWnd, const Class& cls) {
  return cls.instance().send("NewSys"_m, oWnd);
}

}  // namespace cz
