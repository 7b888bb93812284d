// TMdiChild: a document window inside the frame's client.  It is made
// through WM_MDICREATE, shows its own menu on the frame while it is active,
// hands the edit verbs to its main control, and closes on Esc and Ctrl+F4.
#include "corvane/errors.h"
#include "corvane/messages.h"
#include "mdi_shared.h"

using namespace cz;
using W = TWindowData;
using D = TMdiChildData;

namespace {

// Wraps one MDI document window and ties it to two partners that New stores: the frame, which owns
// the menu bar, and the client, which owns the window list. Window operations such as activate,
// maximize and next go to the client, which turns them into WM_MDI messages; edit verbs go to the
// main control. Windows' activation message comes in through HandleEvent and reaches MdiActivate,
// which swaps the frame's menu. End undoes New: it settles the menu while the window still exists,
// then has the client destroy the window and drop it from its list.
const Item& clientOf(const Item& self) { return self[D::oWndClient]; }

Item sysCommand(const Item& self, int command) {
  call("SENDMESSAGE"_f, self[W::hWnd], WM_SYSCOMMAND, command, 0);
  return 0;
}

// The flag is class data, so the work is done once and not per window. GETCLASSINFO is asked as
// well, so a class name already known to Windows is not registered twice.
void registerChildClass(const Item& self) {
  if (self.send("lRegistered"_m).log()) return;
  Item hInstance = call("GETINSTANCE"_f);
  if (call("GETCLASSINFO"_f, hInstance, "TMDICHILD").isNil())
    call("REGISTERCLASS"_f, "TMDICHILD", std::int64_t(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS), 0, 0,
         hInstance, 0, COLOR_WINDOW + 1, Item(), call("GETMDICHLPROC"_f), 0);
  self.send("_lRegistered"_m, true);
}

// The frame's menu back on the bar when the child's own menu is there: the
// child's menu may then be ended without leaving the frame with no bar.
void giveBackFrameMenu(const Item& self) {
  const Item& oMenu = self[W::oMenu];
  const Item& frame = self[W::oWnd];
  if (!oMenu.isObject() || !frame.isObject()) return;
  const Item& start = frame[TMdiFrameData::oMenuStart];
  if (!start.isObject() || start.sameAs(oMenu)) return;
  // Only the bar really on the frame counts: if another child's menu is showing, it is left alone.
  if (sameHandle(call("WINDOWMENU"_f, frame[W::hWnd]), oMenu[TMenuData::hMenu]))
    frame.send("SetMenu"_m, start);
}

}  // namespace

namespace cz {

Item TMdiChild_New(Frame& f);
Item TMdiChild_MdiActivate(Frame& f);
Item TMdiChild_Activate(Frame& f);
Item TMdiChild_End(Frame& f);
Item TMdiChild_KeyDown(Frame& f);

CZ_CLASS(TMdiChild, TWindow) {
  c.classData("lRegistered", false);
  c.init(D::lKeepMenu, false);

  c.method("New", TMdiChild_New);
  c.method("Maximize",
           [](const Item& self) { return clientOf(self).send("ChildMaximize"_m, self); });
  c.method("MdiActivate", TMdiChild_MdiActivate);
  c.method("Restore", [](const Item& self) { return clientOf(self).send("ChildRestore"_m, self); });
  c.method("Activate", TMdiChild_Activate);
  c.method("End", TMdiChild_End);
  c.method("Center", [](const Item& self) {
    return call("WNDCENTER"_f, self[W::hWnd], clientOf(self)[W::hWnd]);
  });
  // One template serves all these verbs because it resends the running message under its own name
  // with its arguments. Without a control the answer is NIL.
  c.method("Copy", mdi::passVerb<D::oControl>);
  c.method("Cut", mdi::passVerb<D::oControl>);
  c.method("Delete", mdi::passVerb<D::oControl>);
  c.method("Paste", mdi::passVerb<D::oControl>);
  c.method("Find", mdi::passVerb<D::oControl>);
  c.method("FindNext", mdi::passVerb<D::oControl>);
  // The bPrint block wins, then the main control with all the arguments, then the inherited Print
  // with the first four.
  c.method("Print", [](const Item& self, Frame& f) {
    if (isSet(self[W::bPrint])) return self[W::bPrint].eval(self);
    std::span<Item> args = f.params();
    if (self[D::oControl].isObject())
      return sendv(self[D::oControl], "Print"_m, args.data(), int(args.size()));
    return sendAncestor(TWindowClass(), self, "Print"_m, f[1], f[2], f[3], f[4]);
  });
  c.method("GotFocus", [](const Item& self) {
    Item answer = sendSuper(TMdiChildClass(), self, "GotFocus"_m);
    const Item& frame = self[W::oWnd];
    // The frame sends its edit verbs to oWndActive, so they follow the focus from here. ChildClose
    // clears the entry when this child goes.
    if (frame.isObject()) frame[TMdiFrameData::oWndActive] = self;
    return answer;
  });
  c.method("HandleEvent", [](const Item& self, const Item& nMsg, const Item& nWParam,
                             const Item& nLParam) {
    // wParam holds the child losing activation and lParam the one gaining it, and both receive the
    // message. Going from handle 10 to 20, child 10 compares itself with 20 and passes false,
    // while child 20 passes true.
    if (nMsg.nl() == WM_MDIACTIVATE)
      return self.send("MdiActivate"_m, sameHandle(self[W::hWnd], nLParam), nLParam, nWParam);
    return sendSuper(TMdiChildClass(), self, "HandleEvent"_m, nMsg, nWParam, nLParam);
  });
  c.method("Next", [](const Item& self) { return clientOf(self).send("ChildNext"_m, self); });
  c.method("Prev", [](const Item& self) { return clientOf(self).send("ChildNext"_m, self, true); });
  c.method("KeyDown", TMdiChild_KeyDown);
  c.method("KeyChar", [](const Item& self, const Item& nKey, const Item& nFlags) {
    if (nKey.nl() == VK_ESCAPE) {
      self.send("End"_m);
      // The key counts as handled even when End is refused by lValid.
      return Item(0);
    }
    return sendSuper(TMdiChildClass(), self, "KeyChar"_m, nKey, nFlags);
  });
  c.method("Properties", mdi::passVerb<D::oControl>);
  c.method("Replace", mdi::passVerb<D::oControl>);
  c.method("SelectAll", mdi::passVerb<D::oControl>);
  c.method("SetControl", [](const Item& self, const Item& oCtrl) {
    self[W::oClient] = oCtrl;
    self[D::oControl] = oCtrl;
    return self.send("ReSize"_m);
  });
  // Both values are kept on the child before the frame is told, since MdiActivate reads them again
  // each time the child becomes active.
  c.method("SetMenu", [](const Item& self, const Item& oMenu, const Item& nMenuInfo) {
    self[W::oMenu] = oMenu;
    self[D::nMenuInfo] = nMenuInfo;
    return self[W::oWnd].send("SetMenu"_m, oMenu, nMenuInfo);
  });
  c.method("SetFocus",
           [](const Item& self) { return clientOf(self).send("ChildActivate"_m, self); });
  c.method("ReDo", mdi::passVerb<D::oControl>);
  c.method("UnDo", mdi::passVerb<D::oControl>);
  c.method("IsZoomed", [](const Item& self) { return call("ISZOOMED"_f, self[W::hWnd]); });
  c.method("IsIconic", [](const Item& self) { return call("ISICONIC"_f, self[W::hWnd]); });
  c.method("SetSize", [](const Item& self, const Item& nWidth, const Item& nHeight) {
    self.send("Hide"_m);
    sendSuper(TMdiChildClass(), self, "SetSize"_m, nWidth, nHeight, true);
    return self.send("Show"_m);
  });
}

// New(nTop, nLeft, nBottom, nRight, cTitle, nStyle, oMenu, oWnd, oIcon,
//     lVScroll, nClrFore, nClrBack, oCursor, oBrush, lPixel, lHScroll,
//     nHelpId, cBorder, lSysMenu, lCaption, lMin, lMax, nMenuInfo)
Item TMdiChild_New(Frame& f) {
  const Item& self = f.self();
  // Without an owner the child goes to the frame that was created last.
  Item frame = isSet(f[8]) ? f[8] : call("GETWNDFRAME"_f);
  if (!frame.isObject() || !isKindOf(frame, TMdiFrameClass())) {
    return libraryError(EG_ARG, "TMDICHILD:NEW", "An MDI child needs an MDI frame");
  }
  Item client = frame[TMdiFrameData::oWndClient];
  const Item &oMenu = f[7], &oIcon = f[9], &oBrush = f[14], &nMenuInfo = f[23];
  bool lVScroll = f[10].log(), lHScroll = f[16].log();
  // The child joins the list only further down, hence the + 1: with two children open the title is
  // "MDI Child 3".
  Item cTitle = isSet(f[5])
                    ? f[5]
                    : Item("MDI Child " + std::to_string(client[TMdiClientData::aWnd].len() + 1));
  Item nClrFore = orDefault(f[11], client[W::nClrText]);
  Item nClrBack = orDefault(f[12], client[W::nClrPane]);
  Item nStyle = orDefault(f[6], 0);
  // A nonzero nStyle is taken as it stands, and the border, caption, box and scroll arguments then
  // have no effect. With none of them given the result is 0x12CF0000. The client is created with
  // MDIS_ALLCHILDSTYLES, so Windows does not replace these bits with its own defaults.
  if (nStyle.num() == 0) {
    Item cBorder = orDefault(f[18], "SINGLE");
    bool lCaption = orDefault(f[20], true).log();
    std::uint32_t style = WS_CLIPCHILDREN | WS_VISIBLE;
    if (same(cBorder, "SINGLE")) style |= WS_THICKFRAME;
    // The system menu and the two boxes sit in the title bar, so they are considered only with a
    // caption.
    if (lCaption) {
      style |= WS_CAPTION;
      if (orDefault(f[19], true).log()) style |= WS_SYSMENU;
      if (orDefault(f[21], true).log()) style |= WS_MINIMIZEBOX;
      if (orDefault(f[22], true).log()) style |= WS_MAXIMIZEBOX;
    }
    if (lVScroll) style |= WS_VSCROLL;
    if (lHScroll) style |= WS_HSCROLL;
    nStyle = std::int64_t(style);
  }

  // Without lPixel, row 2 and column 10 become 32 and 80 pixels. This must come before
  // WM_MDICREATE, which reads the four members.
  mdi::setCoordinates(self, f, f[15].log());
  self[D::oWndClient] = client;
  self[W::oWnd] = frame;
  self[W::nStyle] = nStyle;
  self[W::oIcon] = oIcon;
  self[W::lVisible] = true;
  self[W::aControls] = Item::array();
  self[W::nHelpId] = f[17];
  self[W::cCaption] = cTitle;
  self[D::lKeepMenu] = false;
  self[D::nMenuInfo] = nMenuInfo;
  self[W::oCursor] = f[13];
  self.send("SetColor"_m, nClrFore, nClrBack, oBrush);

  registerChildClass(self);
  self[W::hWnd] = call("SENDMESSAGE"_f, client[W::hWnd], WM_MDICREATE, 0,
                       call("CMDISTRUCT"_f, "TMDICHILD", cTitle, self[W::nTop], self[W::nLeft],
                            self[W::nBottom], self[W::nRight], nStyle));
  self.send("Link"_m);

  if (oMenu.isObject()) self.send("SetMenu"_m, oMenu, nMenuInfo);
  // GetFont takes a reference of the frame's font for this window; that one
  // is the child's, released with it.
  self.send("GetFont"_m);

  // End takes a child missing from this list as already closed, so without this step it could not
  // be closed.
  client.send("Add"_m, self);
  call("SETWNDDEFAULT"_f, self);
  frame[TMdiFrameData::oWndActive] = self;
  if (oIcon.isObject()) call("SENDMESSAGE"_f, self[W::hWnd], WM_SETICON, 0, oIcon.send("hIcon"_m));
  call("SENDMESSAGE"_f, self[W::hWnd], WM_NCACTIVATE, 1, 0);
  return self;
}

// The child's menu on the frame while it is active; the frame's own when it
// is not.
Item TMdiChild_MdiActivate(Frame& f) {
  const Item& self = f.self();
  const Item& oMenu = self[W::oMenu];
  // A child without a menu changes nothing; the child that loses activation has already been
  // responsible for putting the frame's menu back.
  if (!oMenu.isObject()) return Item();
  const Item& frame = self[W::oWnd];
  if (f[1].log())
    frame.send("SetMenu"_m, oMenu, self[D::nMenuInfo]);
  else
    frame.send("SetMenu"_m, frame[TMdiFrameData::oMenuStart]);
  return Item();
}

Item TMdiChild_Activate(Frame& f) {
  const Item& self = f.self();
  clientOf(self).send("ChildActivate"_m, self);
  Item argv[17];
  // Frame arguments count from 1 and argv from 0.
  for (int i = 0; i < 17; ++i) argv[i] = f[i + 1];
  sendAs(TWindowClass(), self, "Activate"_m, argv, 17);
  self[W::lVisible] = true;
  if (self[D::oControl].isObject()) self[D::oControl].send("SetFocus"_m);
  return Item();
}

// A child closed already stays closed: nothing is asked or run again.
Item TMdiChild_End(Frame& f) {
  const Item& self = f.self();
  const Item& client = clientOf(self);
  if (!client.isObject() || !mdi::positionOf(client[TMdiClientData::aWnd], self)) return true;
  // A false answer also stops the client's lCloseAll, and with it the frame's End.
  if (!self.send("lValid"_m).log()) return false;
  // lKeepMenu spares a menu that must outlive this child. Otherwise the frame's bar is restored
  // first, because ending a menu destroys its Windows handle.
  if (!self[D::lKeepMenu].log() && self[W::oMenu].isObject()) {
    giveBackFrameMenu(self);
    self[W::oMenu].send("End"_m);
  }
  clientOf(self).send("ChildClose"_m, self);
  // Runs last, when the child is already out of the client's list.
  if (self[D::bPostEnd].isBlock()) self[D::bPostEnd].eval();
  return true;
}

// Ctrl+F4 closes the child, Ctrl+F6 goes to the next one.
Item TMdiChild_KeyDown(Frame& f) {
  const Item& self = f.self();
  long key = f[1].nl();
  if (call("GETKEYSTATE"_f, VK_CONTROL).log()) {
    if (key == VK_F4) return sysCommand(self, SC_CLOSE);
    if (key == VK_F6) return sysCommand(self, SC_NEXTWINDOW);
  }
  return sendSuper(TMdiChildClass(), self, "KeyDown"_m, f[1], f[2]);
}

// New reads its arguments by position, so this order must match f[1] to f[23] there.
Item TMdiChild::New(const TMdiChildNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nTop, a.nLeft, a.nBottom, a.nRight, a.cTitle, a.nStyle,
                             a.oMenu, a.oWnd, a.oIcon, a.lVScroll, a.nClrFore, a.nClrBack,
                             a.oCursor, a.oBrush, a.lPixel, a.lHScroll, a.nHelpId, a.cBorder,
                             a.lSysMenu, a.lCaption, a.lMin, a.lMax, a.nMenuInfo);
}

}  // namespace cz
