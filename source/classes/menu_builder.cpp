// The menu builder: MENUBEGIN opens a level, MENUADDITEM collects an item at
// the open level, MENUEND puts the level's items into its menu and hangs it on
// the item before its MENUBEGIN.  The outermost MENUBEGIN of a build decides
// the 2007 look of every level.  A misuse, an error raised inside the
// builder, or a level whose caller has ended (an error unwound it between two
// builder calls) abandons the open build (its menus and items are ended) so
// that the next build starts clean.
#include <optional>
#include <vector>

#include "corvane/acctable.h"
#include "corvane/window.h"
#include "menu_shared.h"
#include "object_helpers.h"

namespace cz {
namespace {

using M = TMenuData;
using I = TMenuItemData;

// The call that opened a level: its frame, known by address and serial.
struct Opener {
  const Frame* frame;
  std::uint32_t serial;
};

struct BuildState {
  Item levels = Item::array();  // MenuBuildStack: {oMenu, aItems} each
  std::vector<Opener> openers;  // one for each level, in the same order
  Item accTable;                // MenuBuildAccTable
  Item look2007;                // MenuBuild2007
};

BuildState& build() {
  static BuildState state;
  return state;
}

// Ends what the open levels made and empties the builder.
void abandonBuild() {
  BuildState& b = build();
  Item levels = b.levels;
  b = BuildState();
  for (std::size_t i = levels.len(); i >= 1; --i) {
    const Item& items = levels[i][2];
    for (std::size_t k = 1; k <= items.len(); ++k) {
      if (menus::opensSubMenu(items[k])) items[k][I::bAction].send("End"_m);
      items[k].send("End"_m);
    }
    levels[i][1].send("End"_m);
  }
}

Item builderError(const char* operation, const char* description) {
  abandonBuild();
  return libraryError(EG_ARG, operation, description);
}

bool stillRunning(const Opener& opener) {
  if (!opener.frame) return true;
  for (const Frame* f = currentFrame(); f; f = f->caller())
    if (f == opener.frame) return f->serial() == opener.serial;
  return false;
}

// Whether a level's opener has ended: an error broke out of it between two
// builder calls, or it returned with its level open.  Such a build is ended
// and reported, so that nothing nests into it: the error's answer, or none
// while the build is sound.
std::optional<Item> abandonedBuildError(const char* operation) {
  for (const Opener& opener : build().openers)
    if (!stillRunning(opener))
      return builderError(operation,
                          "A menu build was left open by a call that has ended; it is abandoned");
  return std::nullopt;
}

// Runs a builder step; an error escaping it abandons the build.
template <class Body>
Item guarded(Body body) {
  try {
    return body();
  } catch (...) {
    abandonBuild();
    throw;
  }
}

}  // namespace
}  // namespace cz

using namespace cz;

// MENUBEGIN([lPopup], [lSystem], [oWnd], [l2007]): the new level's menu.
CZ_FUNCTION(MENUBEGIN) {
  abandonedBuildError("MENUBEGIN");  // the new build begins all the same
  BuildState& b = build();
  std::size_t open = b.levels.len();
  if (open > 0 && b.levels[open][2].len() == 0)
    return builderError("MENUBEGIN", "A sub-menu needs an item before it at its parent level");
  return guarded([&] {
    bool popup = orDefault(f[1], false).log(), system = orDefault(f[2], false).log();
    if (b.look2007.isNil()) b.look2007 = orDefault(f[4], false);
    Item menu;
    if (system) {
      menu = TMenu::NewSys(f[3]);
      if (f[3].isObject()) f[3][TWindowData::oSysMenu] = menu;
    } else {
      menu = TMenu::New({.lPopup = popup, .l2007 = b.look2007});
    }
    b.levels.push(Item::array({menu, Item::array()}));
    const Frame* opener = f.caller();
    b.openers.push_back({opener, opener ? opener->serial() : 0});
    return menu;
  });
}

// MENUADDITEM(cPrompt, cMsg, lChecked, lActive, bAction, cBmpFile, cResName,
//             <not read>, bBlock, nVKState, nVirtKey, lHelp, nHelpId, bWhen,
//             lBreak): the new item; with no arguments, a separator.
CZ_FUNCTION(MENUADDITEM) {
  if (auto answer = abandonedBuildError("MENUADDITEM")) return *answer;
  BuildState& b = build();
  if (b.levels.len() == 0) return builderError("MENUADDITEM", "No menu level is open");
  return guarded([&] {
    Item item = TMenuItem::New({.cPrompt = f[1],
                                .cMsg = f[2],
                                .lChecked = f[3],
                                .lActive = f[4],
                                .bAction = isSet(f[9]) ? f[9] : f[5],
                                .cBmpFile = f[6],
                                .cResName = f[7],
                                .nVKState = f[10],
                                .nVirtKey = f[11],
                                .lHelp = f[12],
                                .nHelpId = f[13],
                                .bWhen = f[14],
                                .lBreak = f[15]});
    b.levels[b.levels.len()][2].push(item);
    if (isSet(f[11])) {
      if (b.accTable.isNil()) b.accTable = TAccTable::New();
      b.accTable.send("Add"_m, item[I::nVirtKey], item[I::nVKState], item[I::nId]);
    }
    return item;
  });
}

// MENUEND(): the menu of the level just closed.
CZ_FUNCTION(MENUEND) {
  if (auto answer = abandonedBuildError("MENUEND")) return *answer;
  BuildState& b = build();
  if (b.levels.len() == 0) return builderError("MENUEND", "No menu level is open");
  return guarded([&] {
    std::size_t open = b.levels.len();
    Item level = b.levels[open];
    Item menu = level[1], items = level[2];
    bool root = open == 1 && !menu[M::lPopup].log();
    for (std::size_t i = 1; i <= items.len(); ++i) menu.send("Add"_m, items[i], root);
    if (open > 1) {
      b.levels.resize(open - 1);
      b.openers.pop_back();
      const Item& parentItems = b.levels[open - 1][2];
      parentItems[parentItems.len()][I::bAction] = menu;
    } else {
      // Initiate runs the items' bWhen: the level stays open until it is
      // done, so that an error there abandons the whole build.
      menu.send("Initiate"_m);
      menu[M::oAccTable] = b.accTable;
      b = BuildState();
    }
    return menu;
  });
}

// LASTMENU(): the open level's menu, NIL when none.
CZ_FUNCTION(LASTMENU) {
  abandonedBuildError("LASTMENU");
  const Item& levels = build().levels;
  return levels.len() ? levels[levels.len()][1] : Item();
}

// LASTITEMPOS(): the number of items collected at the open level, NIL when none.
CZ_FUNCTION(LASTITEMPOS) {
  abandonedBuildError("LASTITEMPOS");
  const Item& levels = build().levels;
  return levels.len() ? Item(std::int64_t(levels[levels.len()][2].len())) : Item();
}
