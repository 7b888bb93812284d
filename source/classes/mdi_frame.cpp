// TMdiFrame: the main window of an MDI program.  It holds the MDI client,
// hands the edit verbs to the active child, places the client between its
// bars and switches the menu bar between its own menu and the children's.
#include <algorithm>

#include "corvane/messages.h"
#include "mdi_shared.h"

using namespace cz;
using W = TWindowData;
using F = TMdiFrameData;

namespace {


// Sends the running message, with its arguments, to the frame's client.
Item toClient(Frame& f, Site msg) {
  const Item& client = f.self()[F::oWndClient];
  std::span<Item> args = f.params();
  return sendv(client, msg.sym, args.data(), int(args.size()), msg.line);
}

// The position of the first top item whose prompt is exactly "&Window"; with
// none, the item before the last (at least the first).
std::int64_t windowItemPosition(const Item& oMenu) {
  const Item& items = oMenu[TMenuData::aMenuItems];
  std::size_t n = mdi::topItemCount(oMenu);
  for (std::size_t i = 1; i <= n; ++i) {
    const Item& prompt = items[i][TMenuItemData::cPrompt];
    if (prompt.isString() && prompt.sv() == "&Window") return std::int64_t(i);
  }
  return std::max<std::int64_t>(std::int64_t(n) - 1, 1);
}

// "&Childs" with New... and Exit, the window menu and the help menu.
Item defaultMenu(const Item& frame) {
  auto action = [&](Site msg) {
    return block(with(frame, Item(msg.sym.name)), [](Item& frame, Item& message) {
      return sendByName(frame, message.sv(), {});
    });
  };
  Item bar = call("MENUBEGIN"_f);
  call("MENUADDITEM"_f, "&Childs");
  call("MENUBEGIN"_f);
  call("MENUADDITEM"_f, "New...", Item(), Item(), Item(), action("ChildNew"_m));
  call("MENUADDITEM"_f);
  call("MENUADDITEM"_f, "E&xit", Item(), Item(), Item(), action("End"_m));
  call("MENUEND"_f);
  bar.send("AddMdi"_m);
  bar.send("AddHelp"_m, "Corvane", "The Corvane developers");
  return call("MENUEND"_f);
}

}  // namespace

namespace cz {

Item TMdiFrame_New(Frame& f);
Item TMdiFrame_ReSize(Frame& f);
Item TMdiFrame_Command(Frame& f);
Item TMdiFrame_End(Frame& f);
Item TMdiFrame_SetMenu(Frame& f);

CZ_CLASS(TMdiFrame, TWindow) {
  c.classData("lRegistered", false);

  c.method("New", TMdiFrame_New);
  c.method("ChildNew", +[](Frame& f) -> Item { return toClient(f, "ChildNew"_m); });
  c.method("Cascade", +[](Frame& f) -> Item { return toClient(f, "Cascade"_m); });
  c.method("CloseAll", +[](Frame& f) -> Item { return toClient(f, "lCloseAll"_m); });
  c.method("IconizeAll", +[](Frame& f) -> Item { return toClient(f, "IconizeAll"_m); });
  c.method("Tile", +[](Frame& f) -> Item { return toClient(f, "Tile"_m); });
  c.method("ArrangeIcons", +[](Frame& f) -> Item { return toClient(f, "ArrangeIcons"_m); });
  c.method("NextWindow", +[](Frame& f) -> Item { return toClient(f, "NextWindow"_m); });
  c.method("PrevWindow", +[](Frame& f) -> Item { return toClient(f, "PrevWindow"_m); });
  c.method("ReSize", TMdiFrame_ReSize);
  c.method("Command", TMdiFrame_Command);
  c.method("Copy", mdi::passVerb<F::oWndActive>);
  c.method("Cut", mdi::passVerb<F::oWndActive>);
  c.method("Delete", mdi::passVerb<F::oWndActive>);
  c.method("FindNext", mdi::passVerb<F::oWndActive>);
  c.method("Open", [](const Item& self) { return evalIfSet(self[F::bOnOpen], self); });
  c.method("Paste", mdi::passVerb<F::oWndActive>);
  c.method("Print", mdi::passVerb<F::oWndActive>);
  c.method("ReDo", mdi::passVerb<F::oWndActive>);
  c.method("UnDo", mdi::passVerb<F::oWndActive>);
  c.method("Find", mdi::passVerb<F::oWndActive>);
  c.method("End", TMdiFrame_End);
  c.method("Properties", mdi::passVerb<F::oWndActive>);
  c.method("Replace", mdi::passVerb<F::oWndActive>);
  c.method("Select", +[](Frame& f) -> Item { return toClient(f, "Select"_m); });
  c.method("SelectAll", mdi::passVerb<F::oWndActive>);
  c.method("SetMenu", TMdiFrame_SetMenu);
  c.method("GotFocus", [](const Item& self) {
    self[W::lFocused] = true;
    evalIfSet(self[W::bGotFocus]);
  });
}

// New(nTop, nLeft, nBottom, nRight, cTitle, nStyle, oMenu, oBrush, oIcon,
//     nClrFore, nClrBack, lVScroll, lHScroll, nMenuInfo, x15, oWnd, lPixel)
Item TMdiFrame_New(Frame& f) {
  const Item& self = f.self();
  Item nStyle = orDefault(f[6], std::int64_t(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN));
  Item oMenu = f[7];
  const Item &oBrush = f[8], &oIcon = f[9], &oWnd = f[16];
  Item nClrFore = isSet(f[10]) ? f[10] : call("GETSYSCOLOR"_f, COLOR_WINDOWTEXT);
  Item nClrBack = isSet(f[11]) ? f[11] : call("GETSYSCOLOR"_f, COLOR_APPWORKSPACE);
  bool lVScroll = f[12].log(), lHScroll = f[13].log();
  Item nMenuInfo = f[14];
  if (nMenuInfo.isNil()) nMenuInfo = oMenu.isObject() ? Item(windowItemPosition(oMenu)) : Item(2);

  mdi::setCoordinates(self, f, f[17].log());
  self[W::nStyle] = nStyle;
  self[W::cCaption] = f[5];
  self[W::nId] = 0;
  self[W::oIcon] = oIcon;
  self[W::lValidating] = false;
  self[W::lVisible] = true;
  self[W::oWnd] = oWnd;
  if (!oMenu.isObject()) oMenu = defaultMenu(self);
  self[W::oMenu] = oMenu;
  self[F::nMenuInfo] = nMenuInfo;

  self.send("Register"_m);
  self.send("Create"_m);
  if (!hasHandle(self[W::hWnd])) return self;
  self[W::nOldProc] = call("GETFRAMEPROC"_f);
  self.send("SetColor"_m, nClrFore, nClrBack, oBrush);

  Item client = callByName("TMDICLIENT", {})
                    .send("New"_m, self, nMenuInfo, 1, Item(), lVScroll, lHScroll);
  self[F::oWndClient] = client;
  client.send("SetColor"_m, nClrFore, nClrBack, oBrush);

  self.send("SetMenu"_m, oMenu, nMenuInfo);
  if (!isSet(self[W::oFont])) self.send("GetFont"_m);
  TMdiFrame::Last() = self;
  call("SETWNDDEFAULT"_f, self);
  return self;
}

// The client between the docked bars.
Item TMdiFrame_ReSize(Frame& f) {
  const Item& self = f.self();
  const Item& client = self[F::oWndClient];
  if (client.isObject()) {
    auto barHandle = [&](int first, int second = 0) {
      const Item& bar = isSet(self[first]) || !second ? self[first] : self[second];
      return bar.isObject() ? bar[W::hWnd] : Item();
    };
    call("WNDADJCLIENT"_f, client[W::hWnd], barHandle(W::oBar, W::oTop),
         barHandle(W::oMsgBar, W::oBottom), barHandle(W::oLeft), barHandle(W::oRight), true);
  }
  sendSuper(TMdiFrameClass(), self, "ReSize"_m, f[1], f[2], f[3]);
  return 0;
}

// The window-list entries (ids below 100, from no tool bar) are left to the
// frame procedure.
Item TMdiFrame_Command(Frame& f) {
  const Item& self = f.self();
  bool fromToolBar = hasHandle(f[2]) && call("GETCLASSNAME"_f, f[2]).str() == "ToolbarWindow32";
  if (!fromToolBar && f[1].nl() < 100) return Item();
  sendSuper(TMdiFrameClass(), self, "Command"_m, f[1], f[2]);
  return fromToolBar ? Item(0) : Item();
}

// Closes the children, last first; the frame closes only when none is left.
Item TMdiFrame_End(Frame& f) {
  const Item& self = f.self();
  if (isSet(self[W::bValid]) && !self[W::bValid].eval(self).log()) return false;
  if (!self[F::oWndClient].send("lCloseAll"_m).log()) return false;
  self.send("PostMsg"_m, WM_CLOSE);
  return true;
}

// SetMenu(oMenu, [nMenuInfo]): the first menu is the frame's own; a later one
// goes in through the client with the window list at nMenuInfo.  The frame
// keeps the position of its own menu: a child's menu places its list for
// itself, so the frame's list is where it was when its menu comes back.
Item TMdiFrame_SetMenu(Frame& f) {
  const Item& self = f.self();
  const Item& oMenu = f[1];
  const Item& start = self[F::oMenuStart];
  bool own = !isSet(start) || start.sameAs(oMenu);
  if (own && isSet(f[2])) self[F::nMenuInfo] = f[2];
  if (!isSet(start)) {
    self[F::oMenuStart] = oMenu;
    return sendSuper(TMdiFrameClass(), self, "SetMenu"_m, oMenu);
  }
  Item nMenuInfo = own || !isSet(f[2]) ? self[F::nMenuInfo] : f[2];
  self[W::oMenu] = oMenu;
  oMenu[TMenuData::oWnd] = self;
  self[F::oWndClient].send("SetMenu"_m, oMenu, mdi::windowMenuPosition(oMenu, nMenuInfo));
  return Item();
}

Item& TMdiFrame::Last() {
  static Item frame;
  return frame;
}

Item TMdiFrame::New(const TMdiFrameNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nTop, a.nLeft, a.nBottom, a.nRight, a.cTitle, a.nStyle,
                             a.oMenu, a.oBrush, a.oIcon, a.nClrFore, a.nClrBack, a.lVScroll,
                             a.lHScroll, a.nMenuInfo, a.x15, a.oWnd, a.lPixel);
}

}  // namespace cz

CZ_FUNCTION(GETWNDFRAME) { return TMdiFrame::Last(); }
