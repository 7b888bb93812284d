// TToolBar: the common controls' tool bar docked at the top of its parent
// (or in a rebar band): image-list buttons whose records give the action,
// the tooltip, the help line, the drop-down menu and the enabling block.  A
// button's command id is the position of its record, which stays however
// separators and deletions move the control's buttons.
#include "corvane/bars.h"
#include "corvane/messages.h"
#include "bars_shared.h"
#include "object_helpers.h"

#include <commctrl.h>

using namespace cz;
using W = TWindowData;
using C = TControlData;
using T = TToolBarData;

namespace {

// The notification codes as GETNMHDRCODE answers them.
constexpr long kGetDispInfoA = -520, kGetDispInfoW = -530, kDropDown = -710;

Item message(const Item& self, int msg, Item wParam = 0, Item lParam = 0) {
  return call("SENDMESSAGE"_f, self[W::hWnd], msg, wParam, lParam);
}

// The record of the button with that command id; NIL when none.
Item recordOf(const Item& self, const Item& nId) {
  const Item& buttons = self[T::aButtons];
  if (!nId.isNumeric() || nId.num() < 1 || nId.num() > double(buttons.len())) return Item();
  return buttons[std::size_t(nId.i64())];
}

// Appends a record and adds its button with the native given.
Item addRecord(const Item& self, Site native, const Item& bAction, const Item& cToolTip,
               const Item& cText, const Item& bWhen, const Item& cMsg, const Item& bMenu) {
  Item& buttons = self[T::aButtons];
  buttons.push(Item::array({bAction, cToolTip, cMsg, bMenu, bWhen}));
  Item n = std::int64_t(buttons.len());
  call(native, self[W::hWnd], n, n, cText);
  if (isSet(bWhen) && !bWhen.eval().log()) self.send("EnableButton"_m, n, false);
  return Item();
}

Item textOf(const Item& v) { return v.isString() ? v : Item(""); }

// The tooltip's request: the text from the record, the help line from its
// message (the default text when it has none), the balloon look when asked.
void answerToolTip(const Item& self, const Item& pNMHdr) {
  Item record = recordOf(self, call("GETNMHDRIDFROM"_f, pNMHdr));
  call("TTNSETTEXT"_f, pNMHdr, isSet(record) ? textOf(record[kBtnToolTip]) : Item(""));
  Item cMsg = isSet(record) ? record[kBtnMsg] : Item();
  self.send("SetMsg"_m, empty(cMsg) ? Item() : cMsg);
  if (self[T::lTTBalloon].log()) {
    Item hTip = call("GETNMHDRHWNDFROM"_f, pNMHdr);
    Item style = call("GETWINDOWLONG"_f, hTip, GWL_STYLE);
    if (!(style.nl() & TTS_BALLOON))
      call("SETWINDOWLONG"_f, hTip, GWL_STYLE, Item(style.nl() | TTS_BALLOON));
  }
}

// The drop-down arrow: the menu that bMenu answers, below the button.
void dropDown(const Item& self, const Item& pNMHdr) {
  const Item& parent = self[W::oWnd];
  Item place = call("TBGETRECT"_f, self[W::hWnd], pNMHdr, parent[W::hWnd]);
  Item record = recordOf(self, place[3]);
  if (!isSet(record) || !record[kBtnMenu].isBlock()) return;
  Item menu = record[kBtnMenu].eval();
  if (isKindOf(menu, "TMENU")) menu.send("Activate"_m, place[2], place[1], parent);
}

}  // namespace

namespace cz {

Item TToolBar_New(Frame& f);
Item TToolBar_Create(Frame& f);

CZ_CLASS(TToolBar, TControl) {
  c.method("New", TToolBar_New);
  c.method("Create", TToolBar_Create);
  c.method("AddButton", [](const Item& self, const Item& bAction, const Item& cToolTip,
                           const Item& cText, const Item& bWhen, const Item& cMsg) {
    return addRecord(self, "TBADDBUTTON"_f, bAction, cToolTip, cText, bWhen, cMsg, Item());
  });
  c.method("AddMenu",
           [](const Item& self, const Item& bAction, const Item& cToolTip, const Item& cText,
              const Item& bWhen, const Item& cMsg, const Item& bMenu) {
             return addRecord(self, "TBADDMENU"_f, bAction, cToolTip, cText, bWhen, cMsg, bMenu);
           });
  c.method("AddSeparator",
           [](const Item& self) { return call("TBADDSEPARATOR"_f, self[W::hWnd]); });
  c.method("AEvalWhen", [](const Item& self) {
    const Item& buttons = self[T::aButtons];
    for (std::size_t i = 1; i <= buttons.len(); ++i)
      if (isSet(buttons[i][kBtnWhen]))
        self.send("EnableButton"_m, std::int64_t(i), buttons[i][kBtnWhen].eval());
    return Item();
  });
  c.method("ChangeBitmap", [](const Item& self, const Item& nId, const Item& nImage) {
    return message(self, TB_CHANGEBITMAP, nId, call("NLOWORD"_f, nImage - 1));
  });
  c.method("Command", [](const Item& self, const Item& nWParam, const Item& nLParam) {
    if (!hasHandle(nLParam) || call("GETCLASSNAME"_f, nLParam).str() != TOOLBARCLASSNAMEA)
      return Item();
    Item id = std::int64_t(nWParam.nl() & 0xFFFF);
    Item record = recordOf(self, id);
    if (isSet(record) && isSet(record[kBtnAction])) record[kBtnAction].eval(self, id);
    return Item();
  });
  // DelButton(nId): the button of that command id, wherever the control has
  // it now; nothing for one already deleted.
  c.method("DelButton", [](const Item& self, const Item& nId) {
    Item index = message(self, TB_COMMANDTOINDEX, nId);
    if (nId.num() >= 1 && index.num() >= 0) message(self, TB_DELETEBUTTON, index);
    return Item();
  });
  c.method("Display", [](const Item& self) { return displayByPaint(self); });
  c.method("EnableButton", [](const Item& self, const Item& nId, const Item& lEnable) {
    return call("TBENABLEBUTTON"_f, self[W::hWnd], nId, lEnable);
  });
  c.method("EraseBkGnd", [](const Item&, const Item&) { return 1; });
  c.method("GotFocus", [](const Item&) { return 1; });
  c.method("HideButton",
           [](const Item& self, const Item& nId) { return message(self, TB_HIDEBUTTON, nId, 1); });
  c.method("IsButtonHidden", [](const Item& self, const Item& nId) {
    return Item(message(self, TB_ISBUTTONHIDDEN, nId).num() != 0);
  });
  c.method("ShowButton",
           [](const Item& self, const Item& nId) { return message(self, TB_HIDEBUTTON, nId, 0); });
  c.virtual_("RButtonDown");
  c.method("MouseMove", [](const Item& self) {
    if (self[W::oCursor].isObject()) call("WSETCURSOR"_f, self[W::oCursor].send("hCursor"_m));
    return Item();
  });
  // Notify(nIdCtrl, pNMHdr): the tooltips' requests in either form, and the
  // drop-down arrow (answered 0 whether a menu opened or not).
  c.method("Notify", [](const Item& self, const Item&, const Item& pNMHdr) {
    switch (call("GETNMHDRCODE"_f, pNMHdr).nl()) {
      case kGetDispInfoA:
      case kGetDispInfoW: answerToolTip(self, pNMHdr); return Item();
      case kDropDown: dropDown(self, pNMHdr); return Item(0);
      default: return Item();
    }
  });
  c.method("Paint", [](const Item& self) {
    Item disp = self.send("DispBegin"_m);
    Item client = call("GETCLIENTRECT"_f, self[W::hWnd]);
    if (self[W::oBrush].isObject()) {
      call("FILLRECT"_f, self[W::hDC], client, self[W::oBrush].send("hBrush"_m));
    } else {
      // The control's class has no background brush: what it leaves is the
      // button face (a system colour + 1 as the brush), not the memory
      // bitmap's black.
      call("FILLRECT"_f, self[W::hDC], client, COLOR_BTNFACE + 1);
      call("CALLWINDOWPROC"_f, self[W::nOldProc], self[W::hWnd], WM_ERASEBKGND, self[W::hDC], 0);
    }
    call("CALLWINDOWPROC"_f, self[W::nOldProc], self[W::hWnd], WM_PAINT, self[W::hDC], 0);
    self.send("DispEnd"_m, disp);
    return 1;
  });
  c.method("SetMessage", [](const Item& self, const Item& n, const Item& cMsg) {
    Item record = recordOf(self, n);
    if (isSet(record)) record[kBtnMsg] = cMsg;
    return Item();
  });
  c.method("SetTooltip", [](const Item& self, const Item& n, const Item& cToolTip) {
    Item record = recordOf(self, n);
    if (isSet(record)) record[kBtnToolTip] = cToolTip;
    return Item();
  });
  c.method("SetTextRows", [](const Item& self, const Item& n) {
    message(self, TB_SETMAXTEXTROWS, n);
    return message(self, TB_AUTOSIZE);
  });
  c.method("SetPressed", [](const Item& self, const Item& nId, const Item& lOn) {
    return message(self, TB_SETSTATE, nId, lOn.log() ? TBSTATE_PRESSED : TBSTATE_ENABLED);
  });
  c.method("SetChecked", [](const Item& self, const Item& nId, const Item& lOn) {
    if (lOn.log()) return message(self, TB_CHECKBUTTON, nId, 1);
    return message(self, TB_SETSTATE, nId, TBSTATE_ENABLED);
  });
  c.method("SetText", [](const Item& self, const Item& nId, const Item& cText) {
    return call("TBSETTEXT"_f, self[W::hWnd], nId, cText);
  });
  c.method("IsChecked", [](const Item& self, const Item& nId) {
    return Item(message(self, TB_ISBUTTONCHECKED, nId).num() != 0);
  });
  c.method("ToggleCheck", [](const Item& self, const Item& nId) {
    self.send("SetChecked"_m, nId, !self.send("IsChecked"_m, nId).log());
    return self.send("IsChecked"_m, nId);
  });
}

Item TToolBar::New(const TToolBarNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.oWnd, a.nBtnWidth, a.nBtnHeight, a.oImageList,
                             a.lTTBalloon);
}

// New(oWnd, nBtnWidth, nBtnHeight, oImageList, lTTBalloon)
Item TToolBar_New(Frame& f) {
  const Item& self = f.self();
  Item oWnd = isSet(f[1]) ? f[1] : call("GETWNDDEFAULT"_f);
  self[W::oWnd] = oWnd;
  self[T::nBtnWidth] = orDefault(f[2], 33);
  self[T::nBtnHeight] = orDefault(f[3], 33);
  self[T::oImageList] = f[4];
  self[T::lTTBalloon] = orDefault(f[5], false);
  self[W::nId] = self.send("GetNewId"_m);
  self[T::aButtons] = Item::array();
  self[C::lDrag] = false;
  if (oWnd.isObject() && upperCase(oWnd.className()) != "TREBAR") oWnd[W::oTop] = self;
  call("INITCOMMONCONTROLS"_f);
  if (oWnd.isObject() && hasHandle(oWnd[W::hWnd])) {
    self.send("Create"_m);
    self.send("_nHeight"_m, self[T::nBtnHeight] + 3);
    oWnd.send("AddControl"_m, self);
    const Item& images = self[T::oImageList];
    if (images.isObject()) message(self, TB_SETIMAGELIST, 0, images.send("hImageList"_m));
  } else if (oWnd.isObject()) {
    oWnd.send("DefControl"_m, self);
  }
  return self;
}

// The window with the flat, tooltip and no-divider styles; transparent
// unless its parent is a plain, MDI frame or MDI child window.
Item TToolBar_Create(Frame& f) {
  const Item& self = f.self();
  const Item& parent = self[W::oWnd];
  self[W::hWnd] =
      call("CREATETLBAR"_f, parent[W::hWnd], self[W::nId], self[T::nBtnWidth], self[T::nBtnHeight]);
  if (!hasHandle(self[W::hWnd])) return call("WNDCREATEERROR"_f, self);
  long style = message(self, TB_GETSTYLE).nl() | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
               CCS_NORESIZE;
  if (!contains(Item(upperCase(parent.className())), "TWINDOW,TMDIFRAME,TMDICHILD").log())
    style |= TBSTYLE_TRANSPARENT;
  message(self, TB_SETSTYLE, 0, Item(std::int64_t(style)));
  self.send("Link"_m);
  return Item();
}

}  // namespace cz
