// Context help of TWindow (WM_HELP, F1 inside a menu) and the help climb that
// windows, menus and menu items share.
#include <windows.h>

#include <array>
#include <string_view>
#include <vector>

#include "context_help.h"
#include "corvane/menu.h"
#include "corvane/text.h"
#include "corvane/window.h"
#include "object_helpers.h"

using W = cz::TWindowData;

namespace cz {
namespace {

bool helpShowing = false;  // the help re-entry flag

// Set for one climb, cleared however it ends.
struct HelpShowing {
  HelpShowing() { helpShowing = true; }
  ~HelpShowing() { helpShowing = false; }
  HelpShowing(const HelpShowing&) = delete;
  HelpShowing& operator=(const HelpShowing&) = delete;
};

// A window's parent whose help the window borrows: dialogs, plain windows,
// folders and their pages keep theirs to themselves.
bool lendsItsHelp(const Item& parent) {
  if (!parent.isObject()) return false;
  static constexpr std::array<std::string_view, 4> kOwnHelp = {"TFOLDER", "TPAGES", "TDIALOG",
                                                               "TWINDOW"};
  std::string name = upperCase(parent.className());
  for (std::string_view prefix : kOwnHelp)
    if (name.starts_with(prefix)) return false;
  return true;
}

// The end of a window's climb: the topic set, else the index.
void showWindowDefaultHelp() {
  if (empty(call("GETHELPTOPIC"_f)))
    call("HELPINDEX"_f);
  else
    call("HELPTOPIC"_f);
}

// Whether a menu of this thread is being tracked.
bool menuTracking() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE);
}

}  // namespace

void showContextHelp(const Item& start) {
  if (helpShowing) return;
  HelpShowing showing;
  std::vector<Item> seen;  // owners that point back do not loop
  for (Item at = start;;) {
    Item id = at.send("nHelpId"_m);
    if (!empty(id)) {
      call("HELPTOPIC"_f, id);
      return;
    }
    seen.push_back(at);
    bool menuPart = isKindOf(at, TMenuItemClass()) || isKindOf(at, TMenuClass());
    Item owner = at.send(isKindOf(at, TMenuItemClass()) ? "oMenu"_m : "oWnd"_m);
    bool climbs = menuPart ? owner.isObject() : lendsItsHelp(owner);
    for (const Item& s : seen) climbs = climbs && !s.sameAs(owner);
    if (!climbs) return menuPart ? void(call("HELPINDEX"_f)) : showWindowDefaultHelp();
    at = owner;
  }
}

// WM_HELP.  F1 inside a menu sends it too: UM_HELPF1 answers that press
// (HelpF1 asks the item), so the window's own help does not replace it.
Item TWindow_Help(Frame& f) {
  if (!menuTracking()) f.self().send("HelpTopic"_m);
  return 1;  // handled: DefWindowProc would hand WM_HELP on to the parent
}

// F1 inside a menu: the help of the item selected, else of the window.
Item TWindow_HelpF1(Frame& f) {
  Item item = f.self().send("oMItemSelect"_m);
  (item.isObject() ? item : f.self()).send("HelpTopic"_m);
  return Item();
}

Item TWindow_HelpTopic(Frame& f) {
  showContextHelp(f.self());
  return Item();
}

}  // namespace cz
