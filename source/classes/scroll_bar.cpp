// TScrollBar: one scroll bar, a control of the system class "SCROLLBAR" or
// the standard bar of its owner window (WinNew, no window of its own).  It
// keeps the range and page step, moves the thumb and evaluates the blocks of
// line, page, top, bottom and thumb moves.  The owner's VScroll and HScroll
// call the moves of a window bar and send a control the private scroll
// messages, which HandleEvent maps to the same moves.
#include "corvane/scroll_bar.h"

#include "corvane/messages.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using C = TControlData;
using S = TScrollBarData;

namespace {

// The window and bar every scroll call goes to: the owner's SB_VERT or
// SB_HORZ for a window bar, the control's own SB_CTL otherwise.
struct Target {
  Item hWnd;
  int bar;
};

Target targetOf(const Item& self) {
  if (self[S::lIsChild].log()) {
    const Item& owner = self[W::oWnd];
    return {owner.isObject() ? owner[W::hWnd] : Item(0),
            self[S::lVertical].log() ? SB_VERT : SB_HORZ};
  }
  return {self[W::hWnd], SB_CTL};
}

Item position(const Item& self) {
  Target t = targetOf(self);
  return call("GETSCROLLPOS"_f, t.hWnd, t.bar);
}

Item setPosition(const Item& self, const Item& nPos) {
  Target t = targetOf(self);
  return call("SETSCROLLPOS"_f, t.hWnd, t.bar, nPos, self[S::lReDraw]);
}

// A range given upside down is one that needs no scrolling, at nMin.
Item setRange(const Item& self, const Item& nMin, const Item& nMax) {
  Item low = orDefault(nMin, 0), high = orDefault(nMax, 0);
  if (high.num() < low.num()) high = low;
  self[S::nMin] = low;
  self[S::nMax] = high;
  Target t = targetOf(self);
  return call("SETSCROLLRANGE"_f, t.hWnd, t.bar, low, high, self[S::lReDraw]);
}

// A page move of at least one position, whatever the step says.
Item pageStep(const Item& self) {
  const Item& step = self[S::nPgStep];
  return step.isNumeric() && step.num() >= 1 ? step : Item(1);
}

// Scroll messages carry the thumb in 16 bits: a range that does not fit
// them has its position read whole from the bar.
Item wholeThumb(const Item& self, const Item& nPos) {
  if (self[S::nMin].num() >= -32768 && self[S::nMax].num() <= 32767) return call("NLOWORD"_f, nPos);
  Target t = targetOf(self);
  return call("GETSCROLLPOS"_f, t.hWnd, t.bar, true);
}

// The style bit and lVertical always agree.
bool styleIsVertical(const Item& self) {
  return (call("GETWINDOWLONG"_f, self[W::hWnd], GWL_STYLE).nl() & SBS_VERT) != 0;
}

}  // namespace

namespace cz {

Item TScrollBar_New(Frame& f);
Item TScrollBar_WinNew(Frame& f);
Item TScrollBar_ReDefine(Frame& f);
Item TScrollBar_SetPage(Frame& f);
Item TScrollBar_SetOrientation(Frame& f);

CZ_CLASS(TScrollBar, TControl) {
  c.classData("aProperties", Item::array({"cVarName", "nMin", "nMax", "nPgStep", "nTop", "nLeft",
                                          "nWidth", "nHeight", "Cargo", "nOrientation"}));

  c.method("New", TScrollBar_New);
  c.method("WinNew", TScrollBar_WinNew);
  c.method("ReDefine", TScrollBar_ReDefine);
  c.method("cToChar", [](const Item& self) {
    return sendSuper(TScrollBarClass(), self, "cToChar"_m, "SCROLLBAR");
  });
  c.method("GetPos", [](const Item& self) { return position(self); });
  c.method("GetRange", [](const Item& self) {
    Target t = targetOf(self);
    return call("GETSCROLLRANGE"_f, t.hWnd, t.bar);
  });
  c.method("HandleEvent",
           [](const Item& self, const Item& nMsg, const Item& nWParam, const Item& nLParam) {
             switch (nMsg.nl()) {
               case UM_SCROLLUP: self.send("GoUp"_m); return Item(0);
               case UM_SCROLLDOWN: self.send("GoDown"_m); return Item(0);
               case UM_SCROLLPGUP: self.send("PageUp"_m); return Item(0);
               case UM_SCROLLPGDN: self.send("PageDown"_m); return Item(0);
               case UM_THUMBPOS: self.send("ThumbPos"_m, nWParam); return Item(0);
               case UM_THUMBTRACK: self.send("ThumbTrack"_m, nWParam); return Item(0);
               default:
                 return sendSuper(TScrollBarClass(), self, "HandleEvent"_m, nMsg, nWParam, nLParam);
             }
           });
  c.method("Initiate", [](const Item& self, const Item& hDlg) {
    sendSuper(TScrollBarClass(), self, "Initiate"_m, hDlg);
    if (hasHandle(self[W::hWnd])) self[S::lVertical] = styleIsVertical(self);
    setRange(self, self[S::nMin], self[S::nMax]);
    return setPosition(self, self[S::nMin]);
  });
  c.method("GoUp", [](const Item& self) {
    Item pos = position(self);
    if (pos.num() > self[S::nMin].num()) setPosition(self, pos - Item(1));
    return evalIfSet(self[S::bGoUp]);
  });
  c.method("GoDown", [](const Item& self) {
    Item pos = position(self);
    if (pos.num() < self[S::nMax].num()) setPosition(self, pos + Item(1));
    return evalIfSet(self[S::bGoDown]);
  });
  c.method("GoTop", [](const Item& self) {
    setPosition(self, self[S::nMin]);
    return evalIfSet(self[S::bGoTop]);
  });
  c.method("GoBottom", [](const Item& self) {
    setPosition(self, self[S::nMax]);
    return evalIfSet(self[S::bGoBottom]);
  });
  c.method("PageUp", [](const Item& self) {
    setPosition(self, position(self) - pageStep(self));
    return evalIfSet(self[S::bPageUp]);
  });
  c.method("PageDown", [](const Item& self) {
    setPosition(self, position(self) + pageStep(self));
    return evalIfSet(self[S::bPageDown]);
  });
  c.method("SetPage", TScrollBar_SetPage);
  c.method("SetPos", [](const Item& self, const Item& nPos) { return setPosition(self, nPos); });
  c.method("SetRange", [](const Item& self, const Item& nMin, const Item& nMax) {
    return setRange(self, nMin, nMax);
  });
  c.method("ThumbPos", [](const Item& self, const Item& nPos) {
    return evalIfSet(self[S::bPos], wholeThumb(self, nPos));
  });
  c.method("MouseMove",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             Item result = sendSuper(TScrollBarClass(), self, "MouseMove"_m, nRow, nCol, nKeyFlags);
             return self[C::lDrag].log() ? result : Item();
           });
  c.method("ThumbTrack", [](const Item& self, const Item& nPos) {
    return evalIfSet(self[S::bTrack], wholeThumb(self, nPos));
  });
  c.method("nOrientation", [](const Item& self) { return self[S::lVertical].log() ? 1 : 2; });
  c.method("_nOrientation", TScrollBar_SetOrientation);
}

// New(nRow, nCol, nMin, nMax, nPgStep, lVertical, oWnd, nWidth, nHeight, bUp,
//     bDown, bPgUp, bPgDown, bPos, lPixel, nClrFore, nClrBack, cMsg,
//     lUpdate, bWhen, bValid, lDesign)
Item TScrollBar_New(Frame& f) {
  const Item& self = f.self();
  Item nRow = orDefault(f[1], 0), nCol = orDefault(f[2], 0);
  bool lVertical = orDefault(f[6], true).log(), lPixel = f[15].log(), lDesign = f[22].log();
  Item oWnd = isSet(f[7]) ? f[7] : call("GETWNDDEFAULT"_f);
  Item nWidth = orDefault(f[8], lVertical ? 16 : 100);
  Item nHeight = orDefault(f[9], lVertical ? 100 : 17);

  self[W::cCaption] = "";
  self[W::nTop] = lPixel ? nRow : nRow * Item(14);
  self[W::nLeft] = lPixel ? nCol : nCol * Item(8);
  self[W::nBottom] = self[W::nTop] + nHeight - Item(1);
  self[W::nRight] = self[W::nLeft] + nWidth - Item(1);
  self[S::nMin] = orDefault(f[3], 0);
  self[S::nMax] = orDefault(f[4], 0);
  self[S::nPgStep] = orDefault(f[5], 1);
  self[S::lVertical] = lVertical;
  self[S::lReDraw] = true;
  std::uint32_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  if (lVertical) style |= SBS_VERT;
  if (lDesign) style |= WS_CLIPSIBLINGS;
  self[W::nStyle] = std::int64_t(style);
  self[S::bGoUp] = f[10];
  self[S::bGoDown] = f[11];
  self[S::bPageUp] = f[12];
  self[S::bPageDown] = f[13];
  self[S::bPos] = f[14];
  self[W::oWnd] = oWnd;
  self[S::lIsChild] = false;
  self[C::lDrag] = lDesign;
  self[C::lCaptured] = false;
  self[W::cMsg] = f[18];
  self[C::lUpdate] = orDefault(f[19], false);
  self[W::bWhen] = f[20];
  self[W::bValid] = f[21];
  self.send("SetColor"_m, orDefault(f[16], call("GETSYSCOLOR"_f, COLOR_WINDOW)),
            orDefault(f[17], call("GETSYSCOLOR"_f, COLOR_SCROLLBAR)));

  if (oWnd.isObject() && hasHandle(oWnd[W::hWnd])) {
    self.send("Create"_m, "SCROLLBAR");
    setRange(self, self[S::nMin], self[S::nMax]);
    setPosition(self, self[S::nMin]);
    oWnd.send("AddControl"_m, self);
  } else {
    oWnd.send("DefControl"_m, self);
  }
  if (lDesign) self.send("CheckDots"_m);
  return self;
}

// WinNew(nMin, nMax, nPgStep, lVertical, oWnd, bUp, bDown, bPgUp, bPgDown,
//        bPos, nClrFore, nClrBack, lUpdate, bWhen, bValid): the owner's own
// bar; the colours are not applied and the owner does not list it.
Item TScrollBar_WinNew(Frame& f) {
  const Item& self = f.self();
  self[W::oWnd] = f[5];
  self[S::lVertical] = orDefault(f[4], true).log();
  self[S::lReDraw] = true;
  self[S::lIsChild] = true;
  self[S::nPgStep] = orDefault(f[3], 1);
  self[S::bGoUp] = f[6];
  self[S::bGoDown] = f[7];
  self[S::bPageUp] = f[8];
  self[S::bPageDown] = f[9];
  self[S::bPos] = f[10];
  self[C::lUpdate] = orDefault(f[13], false);
  self[W::bWhen] = f[14];
  self[W::bValid] = f[15];
  self[W::hWnd] = 0;
  setRange(self, orDefault(f[1], 1), orDefault(f[2], 2));
  setPosition(self, self[S::nMin]);
  return self;
}

// ReDefine(nId, nMin, nMax, nPgStep, oWnd, bUp, bDown, bPgUp, bPgDown, bPos,
//          nClrFore, nClrBack, cMsg, lUpdate, bWhen, bValid): lVertical
// follows the item's style once it is bound.
Item TScrollBar_ReDefine(Frame& f) {
  const Item& self = f.self();
  Item oWnd = isSet(f[5]) ? f[5] : call("GETWNDDEFAULT"_f);
  self[W::nId] = f[1];
  self[S::nMin] = orDefault(f[2], 0);
  self[S::nMax] = orDefault(f[3], 0);
  self[S::nPgStep] = orDefault(f[4], 1);
  self[W::oWnd] = oWnd;
  self[S::bGoUp] = f[6];
  self[S::bGoDown] = f[7];
  self[S::bPageUp] = f[8];
  self[S::bPageDown] = f[9];
  self[S::bPos] = f[10];
  self[W::cMsg] = f[13];
  self[C::lUpdate] = orDefault(f[14], false);
  self[W::bWhen] = f[15];
  self[W::bValid] = f[16];
  self[S::lVertical] = false;
  self[S::lReDraw] = true;
  self[S::lIsChild] = false;
  self[C::lDrag] = false;
  self[C::lCaptured] = false;
  self.send("SetColor"_m, orDefault(f[11], call("GETSYSCOLOR"_f, COLOR_WINDOW)),
            orDefault(f[12], call("GETSYSCOLOR"_f, COLOR_SCROLLBAR)));
  oWnd.send("DefControl"_m, self);
  return self;
}

// SetPage(nPage, lRedraw): the page size of the control's own bar, or of the
// owner's standard bar for a window bar.
Item TScrollBar_SetPage(Frame& f) {
  const Item& self = f.self();
  self[S::nPgStep] = f[1];
  Item lRedraw = orDefault(f[2], false);
  if (!empty(self[W::hWnd])) {
    call("SETSCROLLINFO"_f, self[W::hWnd], SB_CTL, f[1], lRedraw);
  } else {
    const Item& owner = self[W::oWnd];
    call("SETSCROLLINFO"_f, owner.isObject() ? owner[W::hWnd] : Item(0),
         self[S::lVertical].log() ? SB_VERT : SB_HORZ, f[1], lRedraw);
  }
  return Item();
}

// _nOrientation(nOrientation): 1 vertical, 2 horizontal; the control's style
// and lVertical change together.
Item TScrollBar_SetOrientation(Frame& f) {
  const Item& self = f.self();
  const Item& hWnd = self[W::hWnd];
  if (!hasHandle(hWnd)) return Item();
  long style = call("GETWINDOWLONG"_f, hWnd, GWL_STYLE).nl();
  int orientation = f[1].ni();
  if ((style & SBS_VERT) && orientation == 2)
    style &= ~long(SBS_VERT);
  else if (!(style & SBS_VERT) && orientation == 1)
    style |= SBS_VERT;
  call("SETWINDOWLONG"_f, hWnd, GWL_STYLE, std::int64_t(style));
  self[S::lVertical] = styleIsVertical(self);
  call("INVALIDATERECT"_f, hWnd);
  return Item();
}

Item TScrollBar::New(const TScrollBarNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nRow, a.nCol, a.nMin, a.nMax, a.nPgStep, a.lVertical,
                             a.oWnd, a.nWidth, a.nHeight, a.bUp, a.bDown, a.bPgUp, a.bPgDown,
                             a.bPos, a.lPixel, a.nClrFore, a.nClrBack, a.cMsg, a.lUpdate, a.bWhen,
                             a.bValid, a.lDesign);
}

Item TScrollBar::WinNew(const TScrollBarWinNew& a, const Class& cls) {
  return cls.instance().send("WinNew"_m, a.nMin, a.nMax, a.nPgStep, a.lVertical, a.oWnd, a.bUp,
                             a.bDown, a.bPgUp, a.bPgDown, a.bPos, a.nClrFore, a.nClrBack, a.lUpdate,
                             a.bWhen, a.bValid);
}

Item TScrollBar::ReDefine(const TScrollBarReDefine& a, const Class& cls) {
  return cls.instance().send("ReDefine"_m, a.nId, a.nMin, a.nMax, a.nPgStep, a.oWnd, a.bUp, a.bDown,
                             a.bPgUp, a.bPgDown, a.bPos, a.nClrFore, a.nClrBack, a.cMsg, a.lUpdate,
                             a.bWhen, a.bValid);
}

}  // namespace cz
