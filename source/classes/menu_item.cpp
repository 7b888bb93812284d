// TMenuItem: one entry of a menu, with its command id, prompt, state, bitmap
// and accelerator.  Ids come from the class counter nInitId: each live item
// holds its own, from 20000 to 61439 (below the system commands); the counter
// goes round that range, skipping ids held by live items and numbers that are
// live menu handles, so an id is reused only once its item has ended.
#include <map>

#include "corvane/acctable.h"
#include "context_help.h"
#include "menu_shared.h"
#include "object_helpers.h"
#include "persistence.h"

namespace cz {
namespace {

using I = TMenuItemData;
using M = TMenuData;
using namespace menus;

// Implements the menu item object, keeping its fields and the matching entry in the Windows menu
// in step. New only fills fields, takes an id and loads bitmaps, while ReDefine attaches an object
// to an item already in a menu and pushes the differences to Windows. Changes of state, prompt or
// membership go through windowsItem, which decides whether Windows is addressed by id or by
// position. Destroy takes the item out of its menu, but the id and bitmap are given back only by
// End.
constexpr std::int64_t kFirstId = 20000, kLastId = 61439;

// The ids held by live items, each with the item that holds it.
std::map<std::int64_t, const ArrayData*>& heldIds() {
  // The pointers serve only as identities to compare and do not keep an item alive, so an entry
  // stays until releaseId removes it.
  static std::map<std::int64_t, const ArrayData*> ids;
  return ids;
}

Item& nextIdCounter() {
  // The reference is looked up once and aliases the class data, so assigning through it changes
  // nInitId itself.
  static Item& counter = TMenuItemClass().classData("nInitId");
  return counter;
}

// Wraps at the end of the range: 61438 gives 61439, and 61439 gives 20000.
std::int64_t following(std::int64_t id) { return id >= kLastId ? kFirstId : id + 1; }

// The first free id from the counter on, which the counter then passes.
Item takeId(const Item& item) {
  Item& counter = nextIdCounter();
  std::int64_t id = counter.i64();
  // A counter set outside the range restarts at the first id.
  if (id < kFirstId || id > kLastId) id = kFirstId;
  // Visits each of the 41440 ids at most once, so a full range ends in the error below instead of
  // looping forever.
  for (std::int64_t tries = 0; tries <= kLastId - kFirstId; ++tries, id = following(id)) {
    // A number that is also a menu handle is passed over because windowsItem may fall back to
    // addressing a sub-menu by its handle in place of an id.
    if (heldIds().count(id) || call("ISMENU"_f, id).log()) continue;
    heldIds().emplace(id, item.arrayData());
    counter = following(id);
    return id;
  }
  return libraryError(EG_LIMIT, "TMenuItem:New", "No free menu item id");
}

void releaseId(const Item& item) {
  auto it = heldIds().find(item[I::nId].i64());
  // Two objects can carry the same nId, since ReDefine copies it from the item it finds. Only the
  // object registered as holder may free it; otherwise ending the copy would release an id still
  // in use.
  if (it != heldIds().end() && it->second == item.arrayData()) heldIds().erase(it);
}

Item ownerHandle(const Item& item) {
  const Item& menu = item[I::oMenu];
  // An item not attached to a menu answers handle 0.
  return menu.isObject() ? menu[M::hMenu] : Item(0);
}

// Bitmaps from cBmpFile, then cResName: the resource's is kept when both
// load (the file's is deleted); one that cannot be read changes nothing.
void readBitmaps(const Item& self, const Item& cBmpFile, const Item& cResName) {
  Item fromFile = !empty(cBmpFile) && call("FILE"_f, cBmpFile).log()
                      ? call("READBITMAP"_f, 0, cBmpFile)
                      : Item(0);
  Item fromResource =
      !empty(cResName) ? call("LOADBITMAP"_f, call("GETRESOURCES"_f), cResName) : Item(0);
  if (hasHandle(fromResource)) {
    if (hasHandle(fromFile)) call("DELETEOBJECT"_f, fromFile);
    self[I::hBitmap] = fromResource;
  } else if (hasHandle(fromFile)) {
    self[I::hBitmap] = fromFile;
  }
}

void setState(const Item& self, const Item& hMenu, bool checked) {
  // The flag from windowsItem must travel with nItem, as it tells Windows whether that number is
  // an id or a position.
  WindowsItem at = windowsItem(self);
  call("CHECKMENUITEM"_f, hMenu, at.nItem, at.byFlag + (checked ? kChecked : 0));
}

void setActive(const Item& self, const Item& hMenu, bool active) {
  WindowsItem at = windowsItem(self);
  call("ENABLEMENUITEM"_f, hMenu, at.nItem, at.byFlag + (active ? 0 : kDisabled + kGrayed));
}

// New(cPrompt, cMsg, lChecked, lActive, bAction, cBmpFile, cResName, nVKState,
//     nVirtKey, lHelp, nHelpId, bWhen, lBreak)
Item TMenuItem_New(Frame& f) {
  const Item& self = f.self();
  self[I::bAction] = f[5];
  self[I::cPrompt] = f[1];
  self[I::cMsg] = f[2];
  self[I::lChecked] = orDefault(f[3], false);
  self[I::lActive] = orDefault(f[4], true);
  self[I::lHelp] = orDefault(f[10], false);
  self[I::lBreak] = orDefault(f[13], false);
  self[I::hBitmap] = 0;
  self[I::nHelpId] = f[11];
  self[I::bWhen] = f[12];
  // The id must be taken before cVarName is built from it: id 20000 gives "oMItem20000".
  self[I::nId] = takeId(self);
  self[I::cVarName] = "oMItem" + std::to_string(self[I::nId].i64());
  readBitmaps(self, orDefault(f[6], ""), f[7]);
  // A key state without a virtual key is dropped, so nVKState is set only together with nVirtKey.
  if (isSet(f[9])) {
    self[I::nVKState] = f[8];
    self[I::nVirtKey] = f[9];
  }
  return self;
}

// ReDefine(cPrompt, cMsg, lChecked, lActive, bAction, cBmpFile, cResName,
//          oMenu, bBlock, nId, nVKState, nVirtKey, nHelpId, bWhen)
Item TMenuItem_ReDefine(Frame& f) {
  const Item& self = f.self();
  static constexpr int kShared[] = {I::bAction,  I::cPrompt, I::cMsg,   I::nId,
                                    I::lChecked, I::lActive, I::lBreak, I::lHelp,
                                    I::hBitmap,  I::nHelpId, I::bWhen};
  Item oMenu = orDefault(f[8], self[I::oMenu]);
  if (isSet(f[10])) self[I::nId] = f[10];
  // With an item of this id in the menu, self first takes over its fields, so the comparisons
  // below run against the item's present state and Windows is called only for real changes.
  Item found = oMenu.isObject() ? oMenu.send("GetMenuItem"_m, self[I::nId]) : Item();
  if (found.isObject()) {
    for (int k : kShared) self[k] = found[k];
    self[I::oMenu] = found[I::oMenu];
  }
  if (oMenu.isObject()) self[I::oMenu] = oMenu;
  bool inWindows = oMenu.isObject() && isSet(self[I::nId]);
  if (f[3].isLogical() && f[3].log() != self[I::lChecked].log()) {
    self[I::lChecked] = f[3];
    if (inWindows) setState(self, oMenu[M::hMenu], f[3].log());
  }
  if (f[4].isLogical() && f[4].log() != self[I::lActive].log()) {
    self[I::lActive] = f[4];
    if (inWindows) setActive(self, oMenu[M::hMenu], f[4].log());
  }
  // Comes after the menu, checked and active fields are settled, because SetPrompt rebuilds the
  // Windows flags from them.
  if (!empty(f[1])) self.send("SetPrompt"_m, f[1]);
  if (isSet(f[2])) self[I::cMsg] = f[2];
  if (isSet(f[5])) self[I::bAction] = f[5];
  if (isSet(f[13])) self[I::nHelpId] = f[13];
  // Runs after the bAction argument, so bBlock wins when both are given.
  if (isSet(f[9])) self[I::bAction] = f[9];
  if (isSet(f[14])) self[I::bWhen] = f[14];
  readBitmaps(self, orDefault(f[6], ""), f[7]);
  if (isSet(f[12])) {
    self[I::nVKState] = f[11];
    self[I::nVirtKey] = f[12];
    const Item& menu = self[I::oMenu];
    if (menu.isObject()) {
      // The accelerator table is created on the first key added to a menu that has none.
      if (!menu[M::oAccTable].isObject()) menu[M::oAccTable] = TAccTable::New();
      menu[M::oAccTable].send("Add"_m, f[12], f[11], self[I::nId]);
    }
  }
  // Copies the result back, so that the item already listed in the menu and this object agree. The
  // accelerator fields are not among those shared.
  if (found.isObject() && !found.sameAs(self))
    for (int k : kShared) found[k] = self[k];
  return self;
}

Item TMenuItem_Caption(Frame& f) {
  // The same function serves reading and assigning, told apart by argument count, so assigning NIL
  // still counts as an assignment.
  if (f.pcount() == 0) return f.self()[I::cPrompt];
  f.self().send("SetPrompt"_m, f[1]);
  return Item();
}

Item TMenuItem_SetPrompt(Frame& f) {
  const Item& self = f.self();
  self[I::cPrompt] = f[1];
  const Item& menu = self[I::oMenu];
  if (!menu.isObject()) return Item();
  Item data;
  int flags;
  // A sub-menu entry is passed with its menu handle as data; a plain item passes its id.
  if (opensSubMenu(self)) {
    data = self[I::bAction][M::hMenu];
    flags = kPopup;
  } else {
    data = self[I::nId];
    // MODIFYMENU replaces the entry's flags as a whole, so the full state is rebuilt from the
    // fields. An inactive, checked item gets kDisabled + kGrayed + kChecked; leaving these out
    // would reset it to enabled and unchecked.
    flags = (self[I::lActive].log() ? 0 : kDisabled + kGrayed) +
            (self[I::lChecked].log() ? kChecked : 0) + (self[I::lHelp].log() ? kHelp : 0) +
            (self[I::lBreak].log() ? kMenuBreak : 0) + (menu[M::l2007].log() ? kOwnerDraw : 0);
  }
  WindowsItem at = windowsItem(self);
  call("MODIFYMENU"_f, menu[M::hMenu], at.nItem, flags + at.byFlag, data, f[1]);
  const Item& wnd = menu[M::oWnd];
  // A changed menu bar does not show until it is redrawn.
  if (wnd.isObject()) call("DRAWMENUBAR"_f, wnd.send("hWnd"_m));
  return Item();
}

Item TMenuItem_HelpTopic(Frame& f) {
  showContextHelp(f.self());
  return Item();
}

// Takes the item out of its menu, in the object and in Windows, ending the
// sub-menu it opens; answers what Windows answered.
Item TMenuItem_Destroy(Frame& f) {
  const Item& self = f.self();
  const Item& menu = self[I::oMenu];
  // Located while the sub-menu still exists, since its handle is what identifies the entry; the
  // sub-menu is ended only after removal.
  WindowsItem at = windowsItem(self);
  Item removed = call("REMOVEMENU"_f, ownerHandle(self), at.nItem, at.byFlag);
  if (self[I::bAction].isObject()) self[I::bAction].send("End"_m);
  if (menu.isObject()) eraseSame(menu[M::aMenuItems], self);
  return removed;
}

}  // namespace

namespace menus {

bool opensSubMenu(const Item& item) { return isKindOf(item[I::bAction], TMenuClass()); }

// A plain item is addressed by id with flag 0. An item opening a sub-menu is searched for by
// handle among the owner's entries: found third, it gives position 2 with kByPosition. If no entry
// matches, the sub-menu's handle stands in for the id.
WindowsItem windowsItem(const Item& item) {
  if (!opensSubMenu(item)) return {item[I::nId], 0};
  Item hMenu = ownerHandle(item), hSub = item[I::bAction][M::hMenu];
  for (long p = 0, n = call("GETMITEMCOUNT"_f, hMenu).nl(); p < n; ++p)
    if (sameHandle(call("GETSUBMENU"_f, hMenu, p), hSub)) return {p, kByPosition};
  return {hSub, 0};
}

// An id already held keeps its first holder, as emplace does not overwrite.
void holdId(const Item& item) { heldIds().emplace(item[I::nId].i64(), item.arrayData()); }

// An id out of range or already held, even by this item, leaves the item unchanged. The old id
// must be released before nId is overwritten, because releaseId looks it up through that field.
void adoptId(const Item& item, std::int64_t id) {
  if (id < kFirstId || id > kLastId || heldIds().count(id)) return;
  releaseId(item);
  item[I::nId] = id;
  holdId(item);
}

}  // namespace menus

CZ_CLASS(TMenuItem, HBObject) {
  c.init(I::lActive, true);
  c.logical({I::lBreak, I::lChecked, I::lHelp});

  c.classData("nInitId", kFirstId);
  c.classData("aProperties", Item::array({"cCaption", "cMsg", "cVarName", "lActive", "lBreak",
                                          "lChecked", "bAction", "nId"}));
  c.classData("aEvents", Item::array({Item::array({"OnActivate", "oMenuItem"}),
                                      Item::array({"OnClick", "oMenuItem"})}));

  c.method("New", TMenuItem_New);
  c.method("ReDefine", TMenuItem_ReDefine);
  c.method({"cCaption", "_cCaption"}, TMenuItem_Caption);
  c.method("SetCheck", [](const Item& self, const Item& lOn) {
    self[I::lChecked] = lOn;
    return setState(self, ownerHandle(self), lOn.log()), Item();
  });
  // The field is set first, then Windows, then the call is passed on to whatever object bAction
  // holds, such as a sub-menu; Disable mirrors this.
  c.method("Enable", [](const Item& self) {
    self[I::lActive] = true;
    setActive(self, ownerHandle(self), true);
    if (self[I::bAction].isObject()) self[I::bAction].send("Enable"_m);
  });
  c.method("HelpTopic", TMenuItem_HelpTopic);
  c.method("Disable", [](const Item& self) {
    self[I::lActive] = false;
    setActive(self, ownerHandle(self), false);
    if (self[I::bAction].isObject()) self[I::bAction].send("Disable"_m);
  });
  // Deletes the bitmap once and gives the id back; answers the counter.
  c.method("End", [](const Item& self) {
    if (hasHandle(self[I::hBitmap])) call("DELETEOBJECT"_f, self[I::hBitmap]);
    self[I::hBitmap] = 0;
    releaseId(self);
    return nextIdCounter();
  });
  c.method("SaveToText", [](const Item& self, const Item& nIndent, const Item& cName) {
    return persist::saveToText(self, nIndent, cName);
  });
  c.method("SetPrompt", TMenuItem_SetPrompt);
  c.method("PropCount", [](const Item&) {
    return Item(std::int64_t(TMenuItemClass().classData("aProperties").len()));
  });
  c.method("EveCount", [](const Item&) {
    return Item(std::int64_t(TMenuItemClass().classData("aEvents").len()));
  });
  c.virtual_("Inspect");
  // The index counts from 1, so 1 gives "cCaption".
  c.method("Property", [](const Item&, const Item& n) {
    return TMenuItemClass().classData("aProperties")[n.nl()];
  });
  c.method("Event", [](const Item&, const Item& n) {
    return TMenuItemClass().classData("aEvents")[n.nl()];
  });
  c.method("Destroy", TMenuItem_Destroy);
  c.method("Save", [](const Item& self) { return persist::save(self); });
  c.method("Load",
           [](const Item& self, const Item& cImage) { return persist::load(self, cImage); });
  c.virtual_("Refresh");
}

// Turns named fields into positional arguments, whose order must match what TMenuItem_New reads:
// nVKState is eighth and nVirtKey ninth.
Item TMenuItem::New(const TMenuItemNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.cPrompt, a.cMsg, a.lChecked, a.lActive, a.bAction,
                             a.cBmpFile, a.cResName, a.nVKState, a.nVirtKey, a.lHelp, a.nHelpId,
                             a.bWhen, a.lBreak);
}

}  // namespace cz
