// TMenu and TMenuItem: menu bars, popups, sub-menus and system menus with
// their items; the builder MENUBEGIN, MENUADDITEM, MENUEND, LASTMENU and
// LASTITEMPOS describes them level by level.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TMenu, HBObject, hMenu, aMenuItems, oWnd, lSysMenu, lPopup, nHelpId, cVarName, oAccTable,
        oMenuItemPopup, l2007, OnInit);

// cVarName is declared twice in the item's list; it is one member.
CZ_DATA(TMenuItem, HBObject, cPrompt, cMsg, cVarName, nId, nHelpId, bAction, bWhen, cWebAction,
        lActive, lBreak, lChecked, lHelp, oMenu, hBitmap, nVKState, nVirtKey, Cargo, OnActivate,
        OnClick);

// New's parameters by name; a member left out is NIL, as an argument left out.
struct TMenuNew {
  Item lPopup = {}, oWnd = {}, l2007 = {};
};

struct TMenuItemNew {
  Item cPrompt = {}, cMsg = {}, lChecked = {}, lActive = {}, bAction = {}, cBmpFile = {},
       cResName = {}, nVKState = {}, nVirtKey = {}, lHelp = {}, nHelpId = {}, bWhen = {},
       lBreak = {};
};

// TMenu::New({.lPopup = true}); TMenu::NewSys(wnd) for a window's system menu.
struct TMenu {
  static Item New(const TMenuNew& args = {}, const Class& cls = TMenuClass());
  static Item NewSys(const Item& oWnd, const Class& cls = TMenuClass());
};

// TMenuItem::New({.cPrompt = "&Open", .bAction = b}).
struct TMenuItem {
  static Item New(const TMenuItemNew& args = {}, const Class& cls = TMenuItemClass());
};

// True while the menu runs as a popup in Activate: from tracking until its
// chosen item has run.  A window hands menu commands to its oPopup only then.
bool isTrackedPopup(const Item& menu);

}  // namespace cz
