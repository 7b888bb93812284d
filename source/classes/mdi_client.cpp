// TMdiClient: the frame's "MDICLIENT" window and the list of its children.
// It makes, activates, arranges and closes them, and installs the menu bar
// with its window list through WM_MDISETMENU.
#include "corvane/messages.h"
#include "mdi_shared.h"

using namespace cz;
using W = TWindowData;
using C = TMdiClientData;

namespace {

Item message(const Item& self, int msg, Item wParam = 0, Item lParam = 0) {
  return call("SENDMESSAGE"_f, self[W::hWnd], msg, wParam, lParam);
}

Item activeChildHandle(const Item& self) { return message(self, WM_MDIGETACTIVE); }

// The system command to the active child, for the keys of the client.
Item commandActive(const Item& self, int command) {
  call("SENDMESSAGE"_f, activeChildHandle(self), WM_SYSCOMMAND, command, 0);
  return 0;
}

Item withChild(const Item& self, int msg, const Item& oChild, Item lParam = 0) {
  return message(self, msg, oChild[W::hWnd], lParam);
}

}  // namespace

namespace cz {

Item TMdiClient_New(Frame& f);
Item TMdiClient_ChildNew(Frame& f);
Item TMdiClient_ChildClose(Frame& f);
Item TMdiClient_lCloseAll(Frame& f);
Item TMdiClient_SetMenu(Frame& f);
Item TMdiClient_KeyDown(Frame& f);

CZ_CLASS(TMdiClient, TWindow) {
  c.classData("lRegistered", false);

  c.method("New", TMdiClient_New);
  c.method("Display", [](const Item& self) { return displayByPaint(self); });
  c.method("Tile", [](const Item& self, const Item& lHorz) {
    return message(self, WM_MDITILE, lHorz.log() ? MDITILE_HORIZONTAL : MDITILE_VERTICAL);
  });
  c.method("Cascade", [](const Item& self) { return message(self, WM_MDICASCADE); });
  c.method("ArrangeIcons", [](const Item& self) { return message(self, WM_MDIICONARRANGE); });
  c.method("NextWindow",
           [](const Item& self) { return message(self, WM_MDINEXT, activeChildHandle(self), 0); });
  c.method("PrevWindow",
           [](const Item& self) { return message(self, WM_MDINEXT, activeChildHandle(self), 1); });
  c.method("GetActive", [](const Item& self) {
    Item hActive = activeChildHandle(self);
    const Item& children = self[C::aWnd];
    for (std::size_t i = 1; i <= children.len(); ++i)
      if (hasHandle(hActive) && sameHandle(children[i][W::hWnd], hActive)) return children[i];
    return Item();
  });
  c.method("Add", [](const Item& self, const Item& oChild) { self[C::aWnd].push(oChild); });
  c.method("ChildNew", TMdiClient_ChildNew);
  c.method("ChildActivate", [](const Item& self, const Item& oChild) {
    return withChild(self, WM_MDIACTIVATE, oChild);
  });
  c.method("ChildMaximize", [](const Item& self, const Item& oChild) {
    return withChild(self, WM_MDIMAXIMIZE, oChild);
  });
  c.method("ChildRestore", [](const Item& self, const Item& oChild) {
    return withChild(self, WM_MDIRESTORE, oChild);
  });
  c.method("ChildClose", TMdiClient_ChildClose);
  c.method("ChildNext", [](const Item& self, const Item& oChild, const Item& lPrev) {
    return withChild(self, WM_MDINEXT, oChild, lPrev.log() ? 1 : 0);
  });
  c.virtual_("ReSize");
  c.method("lCloseAll", TMdiClient_lCloseAll);
  // CloseWindow leaves child windows as they are: the children are minimised.
  c.method("IconizeAll",
           [](const Item& self) { return call("ASEND"_f, self[C::aWnd], "Minimize"); });
  c.method("Select", [](const Item& self, const Item& n) {
    const Item& children = self[C::aWnd];
    std::int64_t i = n.i64();
    Item hChild =
        i >= 1 && std::size_t(i) <= children.len() ? children[std::size_t(i)][W::hWnd] : Item(0);
    message(self, WM_MDIACTIVATE, hChild);
  });
  c.method("SetMenu", TMdiClient_SetMenu);
  c.method("KeyDown", TMdiClient_KeyDown);
  c.method("MouseMove",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             self[W::oWnd].send("SetMsg"_m);
             return sendSuper(TMdiClientClass(), self, "MouseMove"_m, nRow, nCol, nKeyFlags);
           });
  c.method("GotFocus", [](const Item& self) {
    self[W::lFocused] = true;
    evalIfSet(self[W::bGotFocus]);
  });
}

// New(oFrame, nMenuInfo, nFirstId, oBrush, lVScroll, lHScroll)
Item TMdiClient_New(Frame& f) {
  const Item& self = f.self();
  const Item& oFrame = f[1];
  const Item& oMenu = oFrame[W::oMenu];
  Item hWindowMenu = oMenu.isObject() ? call("GETSUBMENU"_f, oMenu[TMenuData::hMenu],
                                             mdi::windowMenuPosition(oMenu, f[2]) - 1)
                                      : Item(0);
  // CLIENTCREATESTRUCT: the window-list menu, then the first child's id.
  Item createParam = call("L2BIN"_f, hWindowMenu) + call("L2BIN"_f, orDefault(f[3], 1));

  std::uint32_t style =
      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | MDIS_ALLCHILDSTYLES;
  if (f[5].log()) style |= WS_VSCROLL;
  if (f[6].log()) style |= WS_HSCROLL;
  self[W::nStyle] = std::int64_t(style);
  self[C::aWnd] = Item::array();
  self[W::oWnd] = oFrame;
  self[W::oBrush] = f[4];
  self[W::nTop] = 0, self[W::nLeft] = 0, self[W::nBottom] = 0, self[W::nRight] = 0;

  self[W::hWnd] = call("CREATEWINDOW"_f, "MDICLIENT", "", self[W::nStyle], 0, 0, 0, 0,
                       oFrame[W::hWnd], 1, createParam);
  self.send("Link"_m);
  self[W::lVisible] = true;
  self[W::lValidating] = false;
  self.send("GetFont"_m);
  return self;
}

// ChildNew(nTop, nLeft, nBottom, nRight, cTitle, nStyle): a child of the
// frame, shown and focused.
Item TMdiClient_ChildNew(Frame& f) {
  Item child = TMdiChild::New({.nTop = f[1],
                               .nLeft = f[2],
                               .nBottom = f[3],
                               .nRight = f[4],
                               .cTitle = f[5],
                               .nStyle = f[6],
                               .oWnd = f.self()[W::oWnd]});
  child.send("Show"_m);
  child.send("SetFocus"_m);
  return child;
}

Item TMdiClient_ChildClose(Frame& f) {
  const Item& self = f.self();
  const Item& oChild = f[1];
  const Item& children = self[C::aWnd];
  std::size_t at = mdi::positionOf(children, oChild);
  if (!at) return Item();
  withChild(self, WM_MDIDESTROY, oChild);
  children.erase(at);
  call("SETWNDDEFAULT"_f, Item());
  const Item& frame = self[W::oWnd];
  if (frame.isObject() && frame[TMdiFrameData::oWndActive].sameAs(oChild))
    frame[TMdiFrameData::oWndActive] = Item();
  return Item();
}

// Closes the children from the last, letting each close before the next is
// asked; stops at the first that refuses (or that stays in the list).
Item TMdiClient_lCloseAll(Frame& f) {
  const Item& children = f.self()[C::aWnd];
  while (children.len() > 0) {
    std::size_t before = children.len();
    if (!children[before].send("End"_m).log()) break;
    call("SYSREFRESH"_f);
    if (children.len() >= before) break;
  }
  return children.len() == 0;
}

// SetMenu(oMenu, [nPos]): the menu bar with its window list under the item
// at nPos (the last by default).
Item TMdiClient_SetMenu(Frame& f) {
  const Item& self = f.self();
  const Item& oMenu = f[1];
  Item hMenu = oMenu[TMenuData::hMenu];
  Item nPos = orDefault(f[2], std::int64_t(mdi::topItemCount(oMenu)));
  message(self, WM_MDISETMENU, hMenu, call("GETSUBMENU"_f, hMenu, nPos - 1));
  const Item& accTable = oMenu[TMenuData::oAccTable];
  if (accTable.isObject()) accTable.send("Activate"_m);
  call("DRAWMENUBAR"_f, self[W::oWnd][W::hWnd]);
  return Item();
}

// Ctrl+F4 closes the active child, Ctrl+F6 goes to the next, Enter restores.
Item TMdiClient_KeyDown(Frame& f) {
  const Item& self = f.self();
  long key = f[1].nl();
  bool ctrl = call("GETKEYSTATE"_f, VK_CONTROL).log();
  if (ctrl && key == VK_F4) return commandActive(self, SC_CLOSE);
  if (ctrl && key == VK_F6) return commandActive(self, SC_NEXTWINDOW);
  if (key == VK_RETURN) return commandActive(self, SC_RESTORE);
  return sendSuper(TMdiClientClass(), self, "KeyDown"_m, f[1], f[2]);
}

}  // namespace cz
