// TControl: the class's list in slot order, with its short methods; the ids
// and the three creation paths (New of each control class through Create,
// a dialog's DefControl, ReDefine), the binding to a dialog item, the
// message map, colours and docking.  The other bodies live by topic:
//   control_focus.cpp   the focus and validation protocol and the keys
//   control_design.cpp  design mode, the mouse and drag and drop
#include "corvane/brush.h"
#include "corvane/messages.h"
#include "control_shared.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using C = TControlData;
using control::designing;
using control::hasFocus;

namespace {

// The colour message of 16-bit Windows, still sent by some controls.
constexpr long kCtlColor16 = 25;

// In design mode with the focus the handles follow the control.
void followWithDots(const Item& self) {
  // The eight handles are one set for the whole process, so a control that is docked without
  // having the focus must leave them where they are. ShowDots does nothing while that set has not
  // been made.
  if (designing(self) && hasFocus(self)) self.send("ShowDots"_m);
}

// Only the class name is folded to upper case here, so the names in list have to be written in
// upper case.
bool inClassList(const Item& self, const char* list) {
  return contains(Item(upperCase(self.className())), Item(list)).log();
}

// The parent's windows that docking fits around: the button bar or the top
// object, the message bar or the bottom object.
Item topBarWindow(const Item& parent) {
  if (!parent.isObject()) return Item();
  // A button bar takes precedence over an object docked at the top: oTop is looked at only when
  // oBar is unset. A nil result stands for no window on that edge.
  if (isSet(parent[W::oBar])) return parent[W::oBar][W::hWnd];
  return parent[W::oTop].isObject() ? parent[W::oTop][W::hWnd] : Item();
}
Item bottomBarWindow(const Item& parent) {
  if (!parent.isObject()) return Item();
  if (isSet(parent[W::oMsgBar])) return parent[W::oMsgBar][W::hWnd];
  return parent[W::oBottom].isObject() ? parent[W::oBottom][W::hWnd] : Item();
}
Item windowOf(const Item& obj) { return obj.isObject() ? obj[W::hWnd] : Item(); }

// AdjLeft and AdjRight: a bar down one side, between the top and bottom bars.
Item dockAtSide(const Item& self, bool left) {
  const Item& parent = self[W::oWnd];
  Item top = topBarWindow(parent), bottom = bottomBarWindow(parent);
  if (left)
    call("WNDADJLEFT"_f, self[W::hWnd], top, bottom);
  else
    call("WNDADJRIGHT"_f, self[W::hWnd], top, bottom);
  // The handles are placed from the control's window, so this has to follow the docking call;
  // before it they would be drawn round the old position.
  followWithDots(self);
  return Item();
}

// The parent's dock slots in the order they are tested, with the nAlign
// value of each.
constexpr struct {
  // Index of the parent's field that holds the docked control. The value 1, no docking, has no
  // entry, so asking for it empties the control's slot and fills none.
  int slot;
  int align;
} kDockSlots[] = {{W::oTop, 2}, {W::oLeft, 3}, {W::oBottom, 4}, {W::oRight, 5}, {W::oClient, 6}};

}  // namespace

namespace cz {

CZ_CLASS(TControl, TWindow) {
  c.logical({C::lCaptured, C::lDrag, C::lMouseDown, C::lUpdate, C::l3DLook, C::l97Look});
  c.numeric({C::nLastRow, C::nLastCol, C::nMResize, C::nClientBevel});

  // GetNewId adds one before it returns, so a start of 100 makes 101 the first id handed out.
  c.classData("nInitID", 100);
  // The last snapped mouse point of a move or resize in design mode, row in the low word and
  // column in the high word. The frame is erased by drawing it again at this point, so it must
  // change only between the two drawings.
  c.classData("nPoint");
  // The eight handle windows, shared by all controls. CheckDots fills it, and the methods that
  // show or hide handles return early unless it is an array of exactly eight.
  c.classData("aDots");
  c.classData("aProperties",
              Item::array({"cTitle", "cVarName", "l3D", "nClrText", "nClrPane", "nAlign", "nTop",
                           "nLeft", "nWidth", "nHeight", "oFont", "Cargo"}));

  // One body serves reading and assigning, told apart by a nil argument. While the window exists
  // its real position is what a read returns; the field answers only before there is a handle, so
  // a position assigned early is kept.
  c.method({"nTop", "_nTop"}, [](const Item& self, const Item& nValue) {
    bool live = hasHandle(self[W::hWnd]);
    if (nValue.isNil()) return live ? call("WNDTOP"_f, self[W::hWnd]) : self[W::nTop];
    if (live) call("WNDTOP"_f, self[W::hWnd], nValue);
    self[W::nTop] = nValue;
    return Item();
  });
  c.method({"nLeft", "_nLeft"}, [](const Item& self, const Item& nValue) {
    bool live = hasHandle(self[W::hWnd]);
    if (nValue.isNil()) return live ? call("WNDLEFT"_f, self[W::hWnd]) : self[W::nLeft];
    if (live) call("WNDLEFT"_f, self[W::hWnd], nValue);
    self[W::nLeft] = nValue;
    return Item();
  });
  c.method("AdjBottom", [](const Item& self) {
    call("WNDADJBOTTOM"_f, self[W::hWnd]);
    followWithDots(self);
  });
  CZ_METHOD_FN(TControl_AdjClient, "AdjClient");
  CZ_METHOD_FN(TControl_AdjLeft, "AdjLeft");
  CZ_METHOD_FN(TControl_AdjRight, "AdjRight");
  c.method("AdjTop", [](const Item& self) {
    call("WNDADJTOP"_f, self[W::hWnd]);
    followWithDots(self);
  });
  c.virtual_("Change");
  c.method("ChangeFocus", [](const Item& self) { return self.send("PostMsg"_m, UM_SETFOCUS); });
  c.method("Click", [](const Item& self) {
    if (self[W::oWnd].isObject()) self[W::oWnd].send("AEvalWhen"_m);
  });
  c.virtual_("CoorsUpdate");
  CZ_METHOD_FN(TControl_cToChar, "cToChar");
  c.virtual_("Init");
  CZ_METHOD_FN(TControl_Initiate, "Initiate");
  // A false lCaptured is what lets LButtonDown start a move in design mode; left true, the press
  // would be taken for one already under way.
  c.method("Default", [](const Item& self) {
    self[C::lDrag] = false;
    self[C::lCaptured] = false;
  });
  CZ_METHOD_FN(TControl_EraseBkGnd, "EraseBkGnd");
  CZ_METHOD_FN(TControl_CZLostFocus, "CZLostFocus");
  CZ_METHOD_FN(TControl_HideDots, "HideDots");
  CZ_METHOD_FN(TControl_GetDlgCode, "GetDlgCode");
  CZ_METHOD_FN(TControl_GetNewId, "GetNewId");
  CZ_METHOD_FN(TControl_GotFocus, "GotFocus");
  CZ_METHOD_FN(TControl_HelpTopic, "HelpTopic");
  // Answers for nAlign alone. Its names stand in the order of the nAlign values, so "Left", the
  // third, is 3 and "Client", the sixth, is 6; the two lists must change together.
  CZ_METHOD_FN(TControl_Inspect, "Inspect");
  // Only a true value is passed on to Set3DLook; false is just stored. The value is returned so
  // that the assignment can be used as an expression.
  c.method("_l3D", [](const Item& self, const Item& lOn) {
    self[C::l3DLook] = lOn;
    if (lOn.log()) self.send("Set3DLook"_m, true);
    return lOn;
  });
  c.method("l3D", [](const Item& self) { return self[C::l3DLook]; });
  CZ_METHOD_FN(TControl_LDblClick, "LDblClick");
  c.method("LostFocus", [](const Item& self, const Item& hNew) {
    self.send("SetMsg"_m);
    return sendAncestor(TWindowClass(), self, "LostFocus"_m, hNew);
  });
  CZ_METHOD_FN(TControl_Move, "Move");
  CZ_METHOD_FN(TControl_MResize, "MResize");
  CZ_METHOD_FN(TControl_End, "End");
  CZ_METHOD_FN(TControl_nAlign, {"nAlign", "_nAlign"});
  c.method("_nWidth", [](const Item& self, const Item& nValue) {
    if (hasHandle(self[W::hWnd])) call("WNDWIDTH"_f, self[W::hWnd], nValue);
    if (designing(self)) self.send("ShowDots"_m);
  });
  c.method("_nHeight", [](const Item& self, const Item& nValue) {
    if (hasHandle(self[W::hWnd])) call("WNDHEIGHT"_f, self[W::hWnd], nValue);
    if (designing(self)) self.send("ShowDots"_m);
  });
  CZ_METHOD_FN(TControl_HandleEvent, "HandleEvent");
  CZ_METHOD_FN(TControl_KeyChar, "KeyChar");
  CZ_METHOD_FN(TControl_KeyDown, "KeyDown");
  c.virtual_("KeyUp");
  CZ_METHOD_FN(TControl_SetFocus, "SetFocus");
  // Snaps a design control to the grid, rounding down. With steps of 8, a top of 21 becomes 16, a
  // top of -3 becomes -8, and a width of 5 would become 0 but is raised to 8.
  CZ_METHOD_FN(TControl_CheckDots, "CheckDots");
  CZ_METHOD_FN(TControl_Colors, "Colors");
  CZ_METHOD_FN(TControl_DragBegin, "DragBegin");
  c.virtual_("FillMeasure");
  CZ_METHOD_FN(TControl_KillFocus, "KillFocus");
  c.method("Set3DLook", [](const Item& self, const Item& lOn) {
    return call("CTL3DLOOK"_f, self[W::hWnd], lOn);
  });
  // The same block reads and writes the variable: with an argument it stores, without one, as in
  // VarGet, it returns the value. When bSetGet is not a block both give nil.
  c.method("VarPut", [](const Item& self, const Item& xValue) {
    const Item& bSetGet = self[C::bSetGet];
    return bSetGet.isBlock() ? bSetGet.eval(xValue) : Item();
  });
  c.method("VarGet", [](const Item& self) {
    const Item& bSetGet = self[C::bSetGet];
    return bSetGet.isBlock() ? bSetGet.eval() : Item();
  });
  // Records the press in nLastRow and nLastCol. Outside design mode MouseMove measures from there
  // and begins a drag only when the mouse is more than 5 pixels away in either direction and the
  // control has a drag cursor.
  CZ_METHOD_FN(TControl_LButtonDown, "LButtonDown");
  CZ_METHOD_FN(TControl_LButtonUp, "LButtonUp");
  CZ_METHOD_FN(TControl_MouseMove, "MouseMove");
  CZ_METHOD_FN(TControl_ForWhen, "ForWhen");
  c.virtual_("Display");
  c.virtual_("Paint");
  CZ_METHOD_FN(TControl_Redefine, "Redefine");
  CZ_METHOD_FN(TControl_SysCommand, "SysCommand");
  CZ_METHOD_FN(TControl_ShowDots, "ShowDots");
  CZ_METHOD_FN(TControl_SysChar, "SysChar");
  CZ_METHOD_FN(TControl_SysKeyDown, "SysKeyDown");
}

// Redefine(nId, oWnd): the base of the resource path.
Item TControl_Redefine(Frame& f) {
  const Item& self = f.self();
  const Item &nId = f[1], &oWnd = f[2];
  self[W::nId] = nId;
  self[W::oWnd] = oWnd;
  self[W::lValidating] = false;
  self.send("Register"_m);
  // The control has no window handle of its own yet. It is handed to the parent with its id, and
  // Initiate later uses that id to find the dialog item.
  if (isSet(oWnd)) oWnd.send("DefControl"_m, self);
  return Item();
}

// Initiate(hDlg): binds the control to its dialog item on WM_INITDIALOG.
Item TControl_Initiate(Frame& f) {
  const Item& self = f.self();
  // Fills a flag only while it is nil, so a choice made before the dialog opens survives: lActive
  // set to false after Redefine stays false and leads to Disable below.
  auto orFlag = [&](int index, bool value) {
    if (self[index].isNil()) self[index] = value;
  };
  orFlag(W::lActive, true);
  orFlag(C::lDrag, false);
  orFlag(C::lCaptured, false);
  orFlag(W::lFocused, false);
  orFlag(W::lCancel, false);
  orFlag(C::lTransparent, false);

  self[W::hWnd] = call("GETDLGITEM"_f, f[1], self[W::nId]);
  if (hasHandle(self[W::hWnd])) {
    self.send(self[W::lActive].log() ? "Enable"_m : "Disable"_m);
    self.send("Link"_m);
    if (isSet(self[W::oFont]))
      self.send("SetFont"_m, self[W::oFont]);
    else
      self.send("GetFont"_m);
  } else {
    // The dialog has no item with this id. The number is padded to six places, so id 120 is
    // reported as "No: " followed by three spaces and 120.
    evalErrorBlock(call("_CZGENERROR"_f, 1, Item("No: ") + call("STR"_f, self[W::nId], 6)));
  }
  const Item& parent = self[W::oWnd];
  // A transparent control takes over its parent's brush, so that Colors later hands out the
  // parent's background instead of one made from nClrPane.
  if (self[C::lTransparent].log() && parent.isObject()) self.send("SetBrush"_m, parent[W::oBrush]);
  return Item();
}

// GetNewId(): 101, 102, ... 30000, then 100, shared by every control class.
Item TControl_GetNewId(Frame&) {
  // A reference into the class data: assigning to it is what carries the count over to the next
  // call, whichever control makes it.
  Item& next = TControlClass().classData("nInitID");
  if (next.isNil()) next = 100;
  next = next.num() < 30000 ? next + 1 : Item(100);
  return next;
}

// cToChar([cClass]): the control's item of an in-memory dialog template, at
// twice its stored coordinates in dialog units.
Item TControl_cToChar(Frame& f) {
  const Item& self = f.self();
  Item units = call("GETDLGBASEUNITS"_f);
  Item baseWidth = call("NLOWORD"_f, units), baseHeight = call("NHIWORD"_f, units);
  Item cClass = isSet(f[1]) ? f[1] : Item(self.className());
  // The defaults are stored in the control and not just passed on, so the id written to the
  // template is the same one that Initiate looks up afterwards.
  if (self[W::cCaption].isNil()) self[W::cCaption] = "";
  if (self[W::nId].isNil()) self[W::nId] = self.send("GetNewId"_m);
  if (self[W::nStyle].isNil()) self[W::nStyle] = std::int64_t(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  // Plain dialog units would use factors 4 across and 8 down; 8 and 16 give twice that. With base
  // units of 8 by 16, a left of 40 gives 8 * 40 / 8 = 40, where the plain unit is 20. Multiplying
  // before dividing keeps the fraction until INT drops it.
  auto dialogUnits = [](const Item& pixels, int factor, const Item& base) {
    return call("INT"_f, Item(factor) * pixels / base);
  };
  return call("CCTRL2CHR"_f, dialogUnits(self[W::nTop], 16, baseHeight),
              dialogUnits(self[W::nLeft], 8, baseWidth),
              dialogUnits(self[W::nBottom], 16, baseHeight),
              dialogUnits(self[W::nRight], 8, baseWidth), self[W::nId], self[W::nStyle], cClass,
              self[W::cCaption]);
}

// HandleEvent(nMsg, nWParam, nLParam): the control's own messages; the rest
// go to the window dispatcher.
Item TControl_HandleEvent(Frame& f) {
  const Item& self = f.self();
  const Item &nMsg = f[1], &nWParam = f[2], &nLParam = f[3];
  switch (nMsg.nl()) {
    case WM_HELP: return self.send("HelpTopic"_m);
    case UM_CLICK: return self.send("Click"_m);
    // In this message wParam carries the device context, which CtlColor is given as its second
    // argument.
    case kCtlColor16: return self.send("CtlColor"_m, nLParam, nWParam);
    case WM_KEYUP: return self.send("KeyUp"_m, nWParam, nLParam);
    case WM_KILLFOCUS: return self.send("KillFocus"_m, nWParam);
    case WM_PAINT: return self.send("Display"_m);
    case UM_CHANGE: return self.send("Change"_m);
    case UM_COLORS: return self.send("Colors"_m, nWParam);
    case UM_LOSTFOCUS: return self.send("CZLostFocus"_m, nWParam);
    case WM_SYSCOMMAND:
      return self.send("SysCommand"_m, nWParam, call("NLOWORD"_f, nLParam),
                       call("NHIWORD"_f, nLParam));
    case WM_SYSCHAR: return self.send("SysChar"_m, nWParam, nLParam);
    case WM_SYSKEYDOWN: return self.send("SysKeyDown"_m, nWParam, nLParam);
    // This must go to the ancestor's method: an ordinary send would start again at the object's
    // own class and never reach the window dispatcher.
    default: return sendAncestor(TWindowClass(), self, "HandleEvent"_m, nMsg, nWParam, nLParam);
  }
}

// Colors(hDC): the answer to UM_COLORS, the brush handle.
Item TControl_Colors(Frame& f) {
  const Item& self = f.self();
  const Item& hDC = f[1];
  // Colours that were never set are taken from the device context on the first call and then kept,
  // so later calls do not read them again. The brush is made from nClrPane and therefore has to
  // come after it.
  if (self[W::nClrText].isNil()) self[W::nClrText] = call("GETTEXTCOLOR"_f, hDC);
  if (self[W::nClrPane].isNil()) self[W::nClrPane] = call("GETBKCOLOR"_f, hDC);
  if (self[W::oBrush].isNil()) self[W::oBrush] = TBrush::New({.nRGBColor = self[W::nClrPane]});
  if (self[C::lTransparent].isNil()) self[C::lTransparent] = false;

  call("SETTEXTCOLOR"_f, hDC, self[W::nClrText]);
  call("SETBKCOLOR"_f, hDC, self[W::nClrPane]);
  const Item& brush = self[W::oBrush];
  bool themed = call("ISAPPTHEMED"_f).log();
  bool parentPainted = inClassList(self, "TCHECKBOX;TRADIO;TGROUP");
  if (self[C::lTransparent].log()) {
    // Mode 1 is the Win32 TRANSPARENT mode, in which text is drawn without filling the background
    // behind it.
    call("SETBKMODE"_f, hDC, 1);
    if (themed) {
      const Item& hBitmap = brush[TBrushData::hBitmap];
      if (hasHandle(hBitmap)) {
        // Shifts the pattern so that it lines up with the parent's. With a bitmap 64 wide and a
        // control at left 100, the origin is -36, so the control's first column shows pattern
        // column 36, the same one the parent has at 100.
        call("SETBRUSHORGEX"_f, hDC, call("NBMPWIDTH"_f, hBitmap) - self.send("nLeft"_m),
             call("NBMPHEIGHT"_f, hBitmap) - self.send("nTop"_m));
        call("FILLRECT"_f, hDC, call("GETCLIENTRECT"_f, self[W::hWnd]), brush[TBrushData::hBrush]);
      } else if (parentPainted) {
        call("PARENTIMAGE"_f, self[W::hWnd], hDC);
        // A check box or radio button also has the parent erase its background into this control's
        // device context; a group is left out of this step.
        if (!inClassList(self, "TGROUP"))
          call("SENDMESSAGE"_f, call("GETPARENT"_f, self[W::hWnd]), WM_ERASEBKGND, hDC);
      }
    }
  } else if (themed && parentPainted) {
    call("DRAWPBACK"_f, self[W::hWnd], hDC);
  }
  return brush[TBrushData::hBrush];
}

Item TControl_EraseBkGnd(Frame& f) {
  const Item& self = f.self();
  const Item& hDC = f[1];
  // The program's own block comes before everything else, even for a transparent control, and its
  // result is the method's answer.
  if (!empty(self[W::bEraseBkGnd])) return self[W::bEraseBkGnd].eval(hDC);
  const Item& brush = self[W::oBrush];
  if (brush.isObject() && !self[C::lTransparent].log()) {
    call("FILLRECT"_f, hDC, call("GETCLIENTRECT"_f, self[W::hWnd]), brush[TBrushData::hBrush]);
    // Nonzero tells Windows that the background has been erased. A transparent control, or one
    // without a brush, falls through to nil instead.
    return 1;
  }
  return Item();
}

Item TControl_HelpTopic(Frame& f) {
  const Item& self = f.self();
  const Item& nHelpId = self[W::nHelpId];
  if (nHelpId.isNil()) return Item();
  // A string names a help topic, while any other id is shown as a popup that belongs to the
  // control's window.
  if (nHelpId.isString())
    call("HELPTOPIC"_f, nHelpId);
  else
    call("HELPPOPUP"_f, nHelpId, Item(), Item(), self[W::hWnd]);
  const Item& parent = self[W::oWnd];
  if (isKindOf(parent, "TDIALOG")) parent.send("_lHelpIcon"_m, false);
  return 0;
}

// nAlign([nAlign]): docking in the parent, 1 none, 2 top, 3 left, 4 bottom,
// 5 right, 6 client.
Item TControl_nAlign(Frame& f) {
  const Item& self = f.self();
  const Item& parent = self[W::oWnd];
  // 0 is returned only here, without a parent object. finishCapture relies on that: any other
  // value means there is a parent it can send ReSize to.
  if (!parent.isObject()) return 0;
  if (f[1].isNil()) {
    for (auto dock : kDockSlots)
      if (parent[dock.slot].sameAs(self)) return dock.align;
    return 1;
  }
  int align = f[1].ni();
  for (auto dock : kDockSlots) {
    if (!parent[dock.slot].sameAs(self)) continue;
    // A control leaves its old slot before it takes the new one, or it would be docked twice.
    // Going from 3 to 6 empties oLeft and then sets oClient; asking for 3 again keeps the slot.
    if (dock.align != align) parent[dock.slot] = Item();
    break;
  }
  for (auto dock : kDockSlots)
    if (dock.align == align) parent[dock.slot] = self;
  // The slots only record who is docked where; the parent must lay itself out afterwards, once
  // both the old and the new slot are settled.
  parent.send("ReSize"_m);
  return Item();
}

Item TControl_AdjLeft(Frame& f) { return dockAtSide(f.self(), true); }

Item TControl_AdjRight(Frame& f) { return dockAtSide(f.self(), false); }

Item TControl_AdjClient(Frame& f) {
  const Item& self = f.self();
  const Item& parent = self[W::oWnd];
  // The client area is what remains between the bars and the controls docked at the sides; a side
  // with nothing docked is passed as nil.
  call("WNDADJCLIENT"_f, self[W::hWnd], topBarWindow(parent), bottomBarWindow(parent),
       windowOf(parent[W::oLeft]), windowOf(parent[W::oRight]), Item(), self[C::nClientBevel]);
  followWithDots(self);
  return Item();
}

}  // namespace cz
