// TWindow: the class in slot order, the creation chain New -> Register ->
// Create -> Link, the window table, the end of a window, Activate, and the
// free functions of the window module.
#include "window_methods.h"

#include "corvane/messages.h"
#include "corvane/text.h"

#include <cctype>
#include <string>
#include <vector>

using namespace cz;
using W = TWindowData;

namespace cz {

CZ_CLASS(TWindow, HBObject) {
  c.init(W::lActive, true);
  c.logical({W::lCancel, W::lFocused, W::lVisible, W::lDesign, W::lVbx,
             W::lValidating});
  c.numeric({W::nTop, W::nLeft, W::nBottom, W::nRight});

  c.classData("lRegistered", false);
  c.classData("oMItemSelect");
  c.classData("nToolTip", 900);
  c.classData("aProperties",
              Item::array({"cTitle", "cVarName", "nClrText", "nClrPane",
                           "bClrGrad", "nTop", "nLeft", "nWidth", "nHeight",
                           "Cargo", "oMenu", "oFont"}));
  c.classData("aEvents",
              Item::array({Item::array({"OnClick", "nRow", "nCol", "nKeyFlags"}),
                           Item::array({"OnMouseMove", "nRow", "nCol", "nKeyFlags"}),
                           Item::array({"OnKeyDown", "nKey", "nFlags"}),
                           Item::array({"OnMove"}), Item::array({"OnPaint"}),
                           Item::array({"OnResize"})}));

  c.method("New", TWindow_New);
  c.method("Activate", TWindow_Activate);
  c.inlined("AddControl", TWindow_AddControl);
  c.method("BeginPaint", TWindow_BeginPaint);
  c.method("Box", TWindow_Box);
  c.inlined("Capture", TWindow_Capture);
  c.inlined("Center", TWindow_Center);
  c.inlined("ChildLevel", TWindow_ChildLevel);
  c.virtual_("Close");
  c.method("Command", TWindow_Command);
  c.method("Circle", TWindow_Circle);
  c.method("CoorsUpdate", TWindow_CoorsUpdate);
  c.inlined("Copy", TWindow_Copy);
  c.method("Create", TWindow_Create);
  c.inlined("CtlColor", TWindow_CtlColor);
  c.method({"cTitle", "_cTitle"}, TWindow_cTitle);
  c.inlined("Cut", TWindow_Cut);
  c.inlined("Delete", TWindow_Delete);
  c.inlined("Disable", TWindow_Disable);
  c.method("DispBegin", TWindow_DispBegin);
  c.method("DispEnd", TWindow_DispEnd);
  c.method("DrawItem", TWindow_DrawItem);
  c.inlined("Enable", TWindow_Enable);
  c.inlined("End", TWindow_End);
  c.inlined("EndPaint", TWindow_EndPaint);
  c.inlined("EraseBkGnd", TWindow_EraseBkGnd);
  c.inlined("Find", TWindow_Find);
  c.inlined("FindNext", TWindow_FindNext);
  c.method("FirstActiveCtrl", TWindow_FirstActiveCtrl);
  c.inlined("FloodFill", TWindow_FloodFill);
  c.inlined("nGetChrHeight", TWindow_nGetChrHeight);
  c.method("GetCliRect", TWindow_GetCliRect);
  c.method("GetFont", TWindow_GetFont);
  c.method("GetRect", TWindow_GetRect);
  c.inlined("GetDC", TWindow_GetDC);
  c.virtual_("GetDlgCode");
  c.inlined("GetMinMaxInfo", TWindow_GetMinMaxInfo);
  c.inlined("GetWidth", TWindow_GetWidth);
  c.inlined("GetText", TWindow_GetText);
  c.method("GoNextCtrl", TWindow_GoNextCtrl);
  c.method("GoPrevCtrl", TWindow_GoPrevCtrl);
  c.method("GotFocus", TWindow_GotFocus);
  c.inlined("GoTop", TWindow_GoTop);
  c.method("HandleEvent", TWindow_HandleEvent);
  c.method({"nHeight", "_nHeight"}, TWindow_nHeight);
  c.inlined("Hide", TWindow_Hide);
  c.method("HScroll", TWindow_HScroll);
  c.inlined("Iconize", TWindow_Iconize);
  c.inlined("IsIconic", TWindow_IsIconic);
  c.method("InitMenuPopup", TWindow_InitMenuPopup);
  c.virtual_("Inspect");
  c.method("KeyDown", TWindow_KeyDown);
  c.method("KeyChar", TWindow_KeyChar);
  c.inlined("KillFocus", TWindow_KillFocus);
  c.method("LastActiveCtrl", TWindow_LastActiveCtrl);
  c.method("LButtonDown", TWindow_LButtonDown);
  c.method("LButtonUp", TWindow_LButtonUp);
  c.method("LDblClick", TWindow_LDblClick);
  c.method("Line", TWindow_Line);
  c.method("Link", TWindow_Link);
  c.method("LostFocus", TWindow_LostFocus);
  c.method("MenuChar", TWindow_MenuChar);
  c.method("MenuSelect", TWindow_MenuSelect);
  c.inlined("Moved", TWindow_Moved);
  c.inlined("NcActivate", TWindow_NcActivate);
  c.inlined("lWhen", TWindow_lWhen);
  c.inlined("Maximize", TWindow_Maximize);
  c.method("MButtonDown", TWindow_MButtonDown);
  c.method("MButtonUp", TWindow_MButtonUp);
  c.method("MeasureItem", TWindow_MeasureItem);
  c.inlined("Minimize", TWindow_Minimize);
  c.method("MouseMove", TWindow_MouseMove);
  c.inlined("MouseWheel", TWindow_MouseWheel);
  c.method("Move", TWindow_Move);
  c.inlined("Normal", TWindow_Normal);
  c.method("Notify", TWindow_Notify);
  c.virtual_("NcPaint");
  c.method({"nWidth", "_nWidth"}, TWindow_nWidth);
  c.method("Paint", TWindow_Paint);
  c.inlined("PaletteChanged", TWindow_PaletteChanged);
  c.inlined("Paste", TWindow_Paste);
  c.inlined("PostMsg", TWindow_PostMsg);
  c.inlined("Properties", TWindow_Properties);
  c.inlined("QueryDragIcon", TWindow_QueryDragIcon);
  c.inlined("QueryEndSession", TWindow_QueryEndSession);
  c.inlined("QueryNewPalette", TWindow_QueryNewPalette);
  c.method("RButtonDown", TWindow_RButtonDown);
  c.method("RButtonUp", TWindow_RButtonUp);
  c.inlined("Restore", TWindow_Restore);
  c.method("Destroy", TWindow_Destroy);
  c.inlined("ReDo", TWindow_ReDo);
  c.inlined("ReleaseDC", TWindow_ReleaseDC);
  c.inlined("Refresh", TWindow_Refresh);
  c.method("Register", TWindow_Register);
  c.method("ReSize", TWindow_ReSize);
  c.inlined("Replace", TWindow_Replace);
  c.method("Say", TWindow_Say);
  c.method("SayBitmap", TWindow_SayBitmap);
  c.method("SayRect", TWindow_SayRect);
  c.inlined("SelColor", TWindow_SelColor);
  c.inlined("SelectAll", TWindow_SelectAll);
  c.inlined("SendMsg", TWindow_SendMsg);
  c.method("SetBounds", TWindow_SetBounds);
  c.inlined("SetBrush", TWindow_SetBrush);
  c.method("SetColor", TWindow_SetColor);
  c.method("SetCoors", TWindow_SetCoors);
  c.method("SetFocus", TWindow_SetFocus);
  c.inlined("SelFont", TWindow_SelFont);
  c.method("SetFont", TWindow_SetFont);
  c.inlined("SetIcon", TWindow_SetIcon);
  c.inlined("SetMenu", TWindow_SetMenu);
  c.method("SetMsg", TWindow_SetMsg);
  c.inlined("SetPixel", TWindow_SetPixel);
  c.inlined("SetSize", TWindow_SetSize);
  c.inlined("SetText", TWindow_SetText);
  c.inlined("Show", TWindow_Show);
  c.method("SysCommand", TWindow_SysCommand);
  c.inlined("Timer", TWindow_Timer);
  c.method("ToolWindow", TWindow_ToolWindow);
  c.inlined("UnDo", TWindow_UnDo);
  c.method("UnLink", TWindow_UnLink);
  c.inlined("UnZip", TWindow_UnZip);
  c.inlined("ClientEdge", TWindow_ClientEdge);
  c.inlined("Zip", TWindow_Zip);
  c.inlined("Update", TWindow_Update);
  c.inlined("lValid", TWindow_lValid);
  c.method("VScroll", TWindow_VScroll);
  c.inlined("nVertRes", TWindow_nVertRes);
  c.inlined("nHorzRes", TWindow_nHorzRes);
  c.method("AEvalWhen", TWindow_AEvalWhen);
}

}  // namespace cz

namespace {

// The window module's state.
Item& aWindows() {
  static Item table = Item::array();
  return table;
}
Item& defaultParent() {
  static Item wnd;
  return wnd;
}
Item& aWndProcResult() {
  static Item result = Item::array({0, 0});
  return result;
}

Item defaulted(const Item& v, Item fallback) { return v.isNil() ? fallback : v; }
bool isSet(const Item& v) { return !v.isNil(); }
bool hasWindow(const Item& hWnd) { return hWnd.isNumeric() && hWnd.num() != 0; }
bool sameHandle(const Item& a, const Item& b) {
  return a.isNumeric() && b.isNumeric() && a.num() == b.num();
}

// The first window object of the table whose hWnd equals the handle.
Item findByHandle(const Item& hWnd) {
  const Item& table = aWindows();
  for (std::size_t i = 1, n = table.len(); i <= n; ++i) {
    const Item& w = table[i];
    if (w.isObject() && sameHandle(w[W::hWnd], hWnd)) return w;
  }
  return Item();
}

std::uint32_t styleOf(const Item& v) { return static_cast<std::uint32_t>(v.nl()); }
Item styleItem(std::uint32_t style) { return Item(static_cast<std::int64_t>(style)); }

void scrollClient(const Item& client, const Item& nX, const Item& nY) {
  Item hWnd = client[W::hWnd];
  call("SCROLLWINDOW"_f, hWnd, nX, nY, 0, call("GETCLIENTRECT"_f, hWnd));
}

}  // namespace

// New(nTop, nLeft, nBottom, nRight, cTitle, nStyle, oMenu, oBrush, oIcon,
//     oWnd, lVScroll, lHScroll, nClrFore, nClrBack, oCursor, cBorder,
//     lSysMenu, lCaption, lMin, lMax, lPixel)
Item TWindow_New(Frame& f) {
  const Item& self = f.self();
  Item nTop = defaulted(f[1], 2), nLeft = defaulted(f[2], 2);
  Item nBottom = defaulted(f[3], 20), nRight = defaulted(f[4], 70);
  Item nStyle = defaulted(f[6], 0);
  const Item &oMenu = f[7], &oBrush = f[8], &oWnd = f[10], &oCursor = f[15];
  Item oIcon = f[9];
  bool lVScroll = f[11].log(), lHScroll = f[12].log();
  Item nClrFore = isSet(f[13]) ? f[13] : call("GETSYSCOLOR"_f, COLOR_WINDOWTEXT);
  Item nClrBack = isSet(f[14]) ? f[14] : call("GETSYSCOLOR"_f, COLOR_WINDOW);
  Item cBorder = defaulted(f[16], "SINGLE");
  bool lSysMenu = defaulted(f[17], true).log(), lCaption = defaulted(f[18], true).log();
  bool lMin = defaulted(f[19], true).log(), lMax = defaulted(f[20], true).log();
  bool lPixel = f[21].log();

  if (nStyle.num() == 0) {
    std::uint32_t style = WS_CLIPCHILDREN;
    if (same(cBorder, "NONE")) style |= WS_POPUP;
    if (same(cBorder, "SINGLE")) style |= WS_THICKFRAME;
    if (lCaption) {
      style |= WS_CAPTION;
      if (lSysMenu) style |= WS_SYSMENU;
      if (lMin) style |= WS_MINIMIZEBOX;
      if (lMax) style |= WS_MAXIMIZEBOX;
    }
    if (lVScroll) style |= WS_VSCROLL;
    if (lHScroll) style |= WS_HSCROLL;
    nStyle = styleItem(style);
  }

  if (lPixel) {
    self[W::nTop] = nTop, self[W::nLeft] = nLeft;
    self[W::nBottom] = nBottom, self[W::nRight] = nRight;
  } else {
    self[W::nTop] = nTop * 16, self[W::nLeft] = nLeft * 8;
    self[W::nBottom] = nBottom * 16, self[W::nRight] = nRight * 8;
  }

  self[W::nStyle] = nStyle;
  self[W::cCaption] = f[5];
  self[W::oCursor] = oCursor;
  self[W::oMenu] = oMenu;
  self[W::oWnd] = oWnd;
  self[W::lVisible] = true;
  self[W::aControls] = Item::array();
  self[W::nLastKey] = 0;
  self[W::lValidating] = false;

  if (oIcon.isString()) {
    Item icon = callByName("TICON", {});
    oIcon = call("FILE"_f, oIcon).log()
                ? icon.send("New"_m, Item(), Item(), Item(), oIcon, Item())
                : icon.send("New"_m, Item(), Item(), oIcon, Item(), Item());
  }
  self[W::oIcon] = oIcon;

  self.send("Register"_m);
  self.send("Create"_m);
  self.send("SetColor"_m, nClrFore, nClrBack, oBrush);

  if (isSet(oMenu)) {
    call("SETMENU"_f, self[W::hWnd], oMenu.send("hMenu"_m));
    oMenu.send("_oWnd"_m, self);
    Item accTable = oMenu.send("oAccTable"_m);
    if (isSet(accTable)) accTable.send("Activate"_m);
  }
  if (lVScroll || lHScroll) {
    auto scrollBar = [&](bool vertical) {
      Item none;
      return callByName("TSCROLLBAR", {}).send("WinNew"_m, none, none, none, vertical,
                                                self, none, none, none, none, none,
                                                none, none, none, false, none, none);
    };
    if (lVScroll) self[W::oVScroll] = scrollBar(true);
    if (lHScroll) self[W::oHScroll] = scrollBar(false);
  }

  self.send("GetFont"_m);
  defaultParent() = self;
  return self;
}

// Register([nClassStyle]): the Windows class named after the object's class,
// once per class.
Item TWindow_Register(Frame& f) {
  const Item& self = f.self();
  Item registered = self.send("lRegistered"_m);
  if (registered.isNil()) self.send("_lRegistered"_m, false);
  else if (registered.log()) return Item();

  Item hInstance = call("GETINSTANCE"_f);
  std::uint32_t classStyle = f[1].isNil() ? CS_VREDRAW | CS_HREDRAW : styleOf(f[1]);
  if (self[W::nClrPane].isNil()) self[W::nClrPane] = call("GETSYSCOLOR"_f, COLOR_WINDOW);
  if (self[W::oBrush].isNil())
    self[W::oBrush] = callByName("TBRUSH", {}).send("New"_m, Item(), self[W::nClrPane]);
  classStyle |= CS_GLOBALCLASS | CS_DBLCLKS;

  Item className(self.className());
  if (call("GETCLASSINFO"_f, hInstance, className).isNil()) {
    const Item& oIcon = self[W::oIcon];
    Item hIcon = isSet(oIcon) ? oIcon.send("hIcon"_m) : Item(0);
    self.send("_lRegistered"_m,
              call("REGISTERCLASS"_f, className, styleItem(classStyle), Item(), Item(),
                   hInstance, 0, self[W::oBrush].send("hBrush"_m), Item(), Item(), hIcon));
  } else {
    self.send("_lRegistered"_m, true);
  }
  return Item();
}

// Create([cClassName]): the window, linked; or the creation error.
Item TWindow_Create(Frame& f) {
  const Item& self = f.self();
  Item className = f[1].isNil() ? Item(self.className()) : f[1];
  auto orDefault = [&](int index, Item value) {
    if (self[index].isNil()) self[index] = value;
  };
  orDefault(W::cCaption, "");
  orDefault(W::nStyle, styleItem(WS_OVERLAPPEDWINDOW));
  orDefault(W::nTop, 0);
  orDefault(W::nLeft, 0);
  orDefault(W::nBottom, 10);
  orDefault(W::nRight, 10);
  orDefault(W::nId, 0);

  const Item& oWnd = self[W::oWnd];
  if (isSet(oWnd)) self[W::nStyle] = styleItem(styleOf(self[W::nStyle]) | WS_CHILD);

  Item x = self[W::nLeft], y = self[W::nTop], width, height;
  if (self[W::nBottom].num() != 32768) {
    width = self[W::nRight] - self[W::nLeft] + 1;
    height = self[W::nBottom] - self[W::nTop] + 1;
  } else {
    // 32768 is the 16-bit form of CW_USEDEFAULT: the system chooses.
    auto systemDefault = [](const Item& v) {
      return v.num() == 32768 ? Item(static_cast<std::int64_t>(
                                    static_cast<std::int32_t>(CW_USEDEFAULT)))
                              : v;
    };
    x = systemDefault(x), y = systemDefault(y);
    width = systemDefault(self[W::nRight]);
    height = systemDefault(self[W::nBottom]);
  }
  self[W::hWnd] = call("CREATEWINDOW"_f, className, self[W::cCaption], self[W::nStyle], x, y,
                       width, height, isSet(oWnd) ? oWnd[W::hWnd] : Item(0), self[W::nId]);
  if (!hasWindow(self[W::hWnd]))
    call("WNDCREATEERROR"_f, self);
  else
    self.send("Link"_m);
  return Item();
}

// Link([lSubclass]): into the first free slot of the window table (or a new
// one), and subclassed with the forwarding procedure.
Item TWindow_Link(Frame& f) {
  const Item& self = f.self();
  Item& table = aWindows();
  std::size_t slot = 0;
  for (std::size_t i = 1, n = table.len(); i <= n && !slot; ++i)
    if (table[i].isNumeric() && table[i].num() == 0) slot = i;
  if (hasWindow(self[W::hWnd])) {
    if (slot) {
      table[slot] = self;
    } else {
      table.push(self);
      slot = table.len();
    }
    if (defaulted(f[1], true).log())
      self[W::nOldProc] = call("XCHANGEPROC"_f, self[W::hWnd], slot);
  }
  return Item();
}

// UnLink(): out of the window table, the previous procedure back.
Item TWindow_UnLink(Frame& f) {
  const Item& self = f.self();
  Item& table = aWindows();
  std::size_t slot = 0;
  for (std::size_t i = 1, n = table.len(); i <= n && !slot; ++i) {
    const Item& w = table[i];
    if (w.isObject() && sameHandle(w[W::hWnd], self[W::hWnd])) slot = i;
  }
  Item restored;
  if (isSet(self[W::nOldProc]) && hasWindow(self[W::hWnd])) {
    restored = call("RESTPROC"_f, self[W::hWnd], self[W::nOldProc]);
    self[W::nOldProc] = Item();
  }
  if (slot) table[slot] = 0;
  call("XFREEPROC"_f, restored);
  return Item();
}

// Destroy(), for WM_DESTROY: releases what the window holds and unlinks it.
Item TWindow_Destroy(Frame& f) {
  const Item& self = f.self();
  if (!hasWindow(self[W::hWnd])) return Item();
  auto release = [&](int index, Site msg) {
    const Item& o = self[index];
    if (isSet(o)) o.send(msg);
  };
  release(W::oBrush, "End"_m);
  release(W::oCursor, "End"_m);
  release(W::oDragCursor, "End"_m);
  release(W::oIcon, "End"_m);
  release(W::oFont, "End"_m);
  release(W::oMenu, "Destroy"_m);
  release(W::oSysMenu, "End"_m);
  release(W::oVScroll, "Destroy"_m);
  release(W::oHScroll, "Destroy"_m);

  self.send("UnLink"_m);
  if (sameHandle(call("GETWNDAPP"_f), self[W::hWnd])) call("POSTQUITMESSAGE"_f, 0);
  const Class* dialog = findClass("TDIALOG");
  if (dialog && self.classOf()->derivesFrom(*dialog) && !self.send("lModal"_m).log())
    call("DEREGDIALOG"_f, self[W::hWnd]);
  if (defaultParent().sameAs(self)) defaultParent() = Item();
  self[W::hWnd] = 0;
  if (isSet(self[W::bOnExit])) self[W::bOnExit].eval();
  return Item();
}

// End(): closes the window when lValid allows it.
Item TWindow_End(Frame& f) {
  Item valid = f.self().send("lValid"_m);
  if (valid.log()) f.self().send("PostMsg"_m, WM_CLOSE);
  return valid;
}

Item TWindow_lValid(Frame& f) {
  const Item& bValid = f.self()[W::bValid];
  return isSet(bValid) ? bValid.eval(f.self()) : Item(true);
}

Item TWindow_lWhen(Frame& f) {
  const Item& bWhen = f.self()[W::bWhen];
  return isSet(bWhen) ? bWhen.eval() : Item(true);
}

Item TWindow_AddControl(Frame& f) {
  const Item& self = f.self();
  if (self[W::aControls].isNil()) self[W::aControls] = Item::array();
  self[W::aControls].push(f[1]);
  self[W::lValidating] = false;
  return Item();
}

Item TWindow_ChildLevel(Frame& f) { return call("CHILDLEVEL"_f, f.self(), f[1]); }

Item TWindow_PostMsg(Frame& f) {
  return call("POSTMESSAGE"_f, f.self()[W::hWnd], f[1], f[2], f[3]);
}

Item TWindow_SendMsg(Frame& f) {
  return call("SENDMESSAGE"_f, f.self()[W::hWnd], f[1], f[2], f[3]);
}

Item TWindow_QueryEndSession(Frame& f) { return f.self().send("End"_m).log() ? 1 : 0; }

// Activate(cShow, bLClicked, bRClicked, x4, x5, bPainted, x7, x8, bUp, bDown,
//          bPgUp, bPgDn, bLeft, bRight, bPgLeft, bPgRight, bValid,
//          bDropFiles, x19): shows the window; the first top-level window
// activated before any loop runs becomes the application window and runs
// the message loop.
Item TWindow_Activate(Frame& f) {
  const Item& self = f.self();
  Item cShow = defaulted(f[1], "NORMAL");
  self[W::nResult] = Item();
  self[W::lValidating] = false;

  if (isSet(f[17])) self[W::bValid] = f[17];
  if (isSet(f[18])) {
    self[W::bDropFiles] = f[18];
    call("DRAGACCEPTFILES"_f, self[W::hWnd], true);
  }

  bool mdiFrame = self.className() == "TMDIFRAME";
  Item target = mdiFrame ? self.send("oWndClient"_m) : self;
  if (isSet(f[6])) target.send("_bPainted"_m, f[6]);
  if (isSet(f[2])) target.send("_bLClicked"_m, f[2]);
  if (isSet(f[3])) target.send("_bRClicked"_m, f[3]);

  // The line blocks of an MDI frame's client scroll it by 20 pixels.
  auto clientScroll = [&](int nX, int nY, bool horizontal) {
    if (horizontal)
      return block(with(target, nX, nY), [](Item& client, Item& x, Item& y) {
        scrollClient(client, x, y);
        call("RELEASECAPTURE"_f);
      });
    return block(with(target, nX, nY),
                 [](Item& client, Item& x, Item& y) { scrollClient(client, x, y); });
  };
  auto scrollBlocks = [&](const Item& bar, int first, bool horizontal) {
    if (!bar.isObject()) return;
    static Symbol* const setters[] = {&"_bGoUp"_m, &"_bGoDown"_m, &"_bPageUp"_m,
                                      &"_bPageDown"_m};
    for (int i = 0; i < 4; ++i) {
      Item b = f[first + i];
      if (b.isNil() && mdiFrame && i < 2)
        b = horizontal ? clientScroll(i == 0 ? 20 : -20, 0, true)
                       : clientScroll(0, i == 0 ? 20 : -20, false);
      if (isSet(b)) bar.send(*setters[i], b);
    }
  };
  scrollBlocks(target[W::oVScroll], 9, false);
  scrollBlocks(target[W::oHScroll], 13, true);

  self.send("AEvalWhen"_m);
  Item shows = Item::array({"HIDDEN", "NORMAL", "ICONIZED", "MAXIMIZED"});
  call("SHOWWINDOW"_f, self[W::hWnd], call("ASCAN"_f, shows, cShow) - 1);
  call("UPDATEWINDOW"_f, self[W::hWnd]);
  self[W::lVisible] = true;

  if (!call("LWRUNNING"_f).log()) call("SETWNDAPP"_f, self[W::hWnd]);
  if (isSet(self[W::bInit])) self[W::bInit].eval(self);
  self.send("ReSize"_m);
  if (self[W::oWnd].isNil() && !call("LWRUNNING"_f).log()) call("WINRUN"_f, self[W::hWnd]);
  self[W::lVisible] = false;
  return Item();
}

// ---------------------------------------------------------------------------
// The bridge from the window procedure: HandleEvent of the object in the slot.

// _CZH(x, nMsg, nWParam, nLParam, nSlot) -> {result, nOldProc} or NIL
CZ_FUNCTION(_CZH) {
  std::int64_t slot = f[5].i64();
  const Item& table = aWindows();
  if (slot <= 0 || std::size_t(slot) > table.len()) return Item();
  Item wnd = table[std::size_t(slot)];
  if (!wnd.isObject()) return Item();
  Item& result = aWndProcResult();
  result[1] = wnd.send("HandleEvent"_m, f[2], f[3], f[4]);
  result[2] = wnd[W::nOldProc];
  return result;
}

// ---------------------------------------------------------------------------
// Free functions of the window module.

CZ_FUNCTION(NWINDOWS) { return Item(static_cast<std::int64_t>(aWindows().len())); }

CZ_FUNCTION(GETALLWIN) { return aWindows(); }

CZ_FUNCTION(WNDMAIN) { return findByHandle(call("GETWNDAPP"_f)); }

CZ_FUNCTION(OWNDFROMHWND) { return findByHandle(f[1]); }

CZ_FUNCTION(SETWNDDEFAULT) {
  defaultParent() = f[1];
  return Item();
}

CZ_FUNCTION(_SETWNDDEFAUL) {
  defaultParent() = f[1];
  return Item();
}

CZ_FUNCTION(GETWNDDEFAULT) { return defaultParent(); }

namespace {

// The parent chain of a window object or handle, nearest parent first, up to
// a top-level dialog or a library window; browses are not part of it.
std::vector<std::int64_t> scanParents(const Item& xWnd) {
  std::vector<std::int64_t> chain;
  Item hWnd = xWnd.isObject() ? xWnd[W::hWnd] : xWnd;
  for (;;) {
    hWnd = call("GETPARENT"_f, hWnd);
    if (!hasWindow(hWnd)) break;
    std::string cls = call("GETCLASSNAME"_f, hWnd).str();
    if (upperCase(cls).find("BROWSE") != std::string::npos) break;
    chain.push_back(hWnd.i64());
    bool child = (styleOf(call("GETWINDOWLONG"_f, hWnd, GWL_STYLE)) & WS_CHILD) != 0;
    if (cls == "#32770" && !child) break;
    if (contains(Item(cls), Item("TMDICHILD;TWINDOW")).log()) break;
  }
  return chain;
}

}  // namespace

CZ_FUNCTION(WNDPARENTS) {
  std::vector<std::int64_t> first = scanParents(f[1]), second = scanParents(f[2]);
  for (std::int64_t h : first)
    for (std::int64_t g : second)
      if (h == g) return true;
  return false;
}

// WNDCREATEERROR(oWnd): library error 6 through the error block.
CZ_FUNCTION(WNDCREATEERROR) {
  Item systemError = call("GETERRMSG"_f);
  const Item& oWnd = f[1];
  Item text = Item("\r\nClass: ") + Item(oWnd.className()) + Item("\r\nCaption: ") +
              call("CVALTOCHAR"_f, oWnd[W::cCaption]) + Item("\r\nSystem Error: ") +
              systemError;
  evalErrorBlock(call("_CZGENERROR"_f, 6, text));
  return Item();
}
