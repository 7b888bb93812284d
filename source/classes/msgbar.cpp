// TMsgBar: the message bar docked at the bottom of a window.  It shows the
// help line left of its fields (TMsgItem, packed from the right end), runs
// the 400-ms timer of the clock, date and keyboard fields, and turns the
// parent's caption into a memory read-out on a double click.  Painted
// classic by MSGPAINT and MSGPAINT3L, or in the 2007 look by stretching the
// one background bitmap that all bars share.
#include "corvane/msgbar.h"

#include "corvane/font.h"
#include "corvane/messages.h"
#include "corvane/rect.h"
#include "corvane/timer.h"
#include "bars_shared.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using B = TMsgBarData;
using I = TMsgItemData;

namespace {

// The 2007 background, made from the built-in image by the first 2007 bar
// that paints and never deleted.
Item& background2007() {
  static Item bitmap;
  return bitmap;
}

constexpr int kVkNumLock = 144, kVkCapsLock = 20, kVkInsert = 45;

// The text's width in the bar's font.
Item textWidth(const Item& bar, const Item& text) {
  const Item& font = bar[W::oFont];
  Item hDC = bar.send("GetDC"_m);
  Item width = call("GETTEXTWIDTH"_f, hDC, text, font.isObject() ? font.send("hFont"_m) : Item(0));
  bar.send("ReleaseDC"_m);
  return width;
}

// A ready-made field, timed, appended to the bar: its text is what bMsg
// answers, measured in the bar's font plus 12.
Item readyItem(const Item& bar, const Item& text, const Item& bAction) {
  Item item = TMsgItem::New({.oMsgBar = bar,
                             .cMsg = text,
                             .nWidth = textWidth(bar, text) + 12,
                             .lAdd = true,
                             .bAction = bAction});
  item[I::lTimer] = true;
  return item;
}

Item controlPanelDate() {
  return block([] { return call("WINEXEC"_f, "Control date/time"); });
}

// A keyboard field: drawn in the shadow colour while its key is off; a click
// toggles the key.
Item keyItem(const Item& bar, const char* text, int vKey) {
  Item item = readyItem(bar, text, Item());
  item[I::nClrDisabled] = call("GETSYSCOLOR"_f, COLOR_BTNSHADOW);
  item[I::lActive] = call("GETKEYTOGGLE"_f, vKey);
  item[I::bAction] = block(with(item, Item(vKey)), [](Item& field, Item& key) {
    call("KEYTOGGLE"_f, key);
    return field.send("Refresh"_m);
  });
  item[I::bMsg] =
      block(with(item, Item(vKey), Item(text)), [](Item& field, Item& key, Item& cText) {
        field[I::lActive] = call("GETKEYTOGGLE"_f, key);
        return cText;
      });
  return item;
}

// Drops one of the bar's own fields, with what the bar made for it.
void dropOwnItem(const Item& self, int member) {
  Item item = self[member];
  if (!isSet(item)) return;
  self.send("DelItem"_m, item);
  bars::releaseItem(item);
  self[member] = Item();
}

// MSGPAINT of the bar's text on its open device context, with the frame
// when lBox.
void paintText(const Item& bar, bool lBox) {
  const Item& items = bar[B::aItem];
  const Item& font = bar[W::oFont];
  call("MSGPAINT"_f, bar[W::hWnd], bar[W::cMsg], bar[B::cMsgDef], lBox, bar[B::lCentered],
       items.len() ? items[1].send("nLeft"_m) : Item(0), bar[W::nClrText], bar[W::nClrPane],
       font.isObject() ? font.send("hFont"_m) : Item(0), bar[B::lInset], bar[W::hDC]);
}

// The parent's caption while the read-out is on.
Item readOut() {
  auto figure = [](Site fn) {
    return call("ALLTRIM"_f, call("TRANSFORM"_f, call(fn), "999,999,999,999"));
  };
  return Item("(32 bits) MemUsed: ") + figure("MEMUSED"_f) + Item(" MemMax: ") +
         figure("MEMMAX"_f) + Item(" Resources: ") +
         call("LTRIM"_f, call("STR"_f, call("GETFREESYSTEMRESOURCES"_f, 1))) + Item("%") +
         Item(" Running time: ") + call("TIMEFROMSTART"_f);
}

}  // namespace

namespace cz {

CZ_CLASS(TMsgBar, TWindow) {
  c.classData("lRegistered", false);

  CZ_METHOD_FN(TMsgBar_New, "New");
  c.method("AddItem", [](const Item& self, const Item& oItem) {
    if (!oItem.isObject()) return Item();
    self[B::aItem].push(oItem);
    return self.send("Refresh"_m);
  });
  c.method("DelItem", [](const Item& self, const Item& oItem) {
    std::size_t before = self[B::aItem].len();
    eraseSame(self[B::aItem], oItem);
    if (self[B::aItem].len() != before) self.send("Refresh"_m);
    return Item();
  });
  // An item is inserted at nPos, or appended when nPos lies past the end.
  c.method("InsItem", [](const Item& self, const Item& oItem, const Item& nPos) {
    if (!oItem.isObject() || !nPos.isNumeric() || nPos.num() < 1) return Item();
    Item& items = self[B::aItem];
    std::size_t at = std::size_t(nPos.i64());
    if (at > items.len()) {
      items.push(oItem);
    } else {
      call("ASIZE"_f, items, items.len() + 1);
      call("AINS"_f, items, at);
      items[at] = oItem;
    }
    self.send("Refresh"_m);
    return Item();
  });
  c.method("Adjust", [](const Item& self) {
    Item client = call("GETCLIENTRECT"_f, self[W::oWnd][W::hWnd]);
    self.send("SetCoors"_m, TRect::New({.nTop = client[3] - self[B::nHeight],
                                        .nLeft = client[2] - 1,
                                        .nBottom = client[3],
                                        .nRight = client[4]}));
    return Item();
  });
  c.method("CheckTimer", [](const Item& self) {
    if (!isSet(self[B::oTimer])) self[B::oTimer] = bars::timerEvalEvery400ms(self);
    return Item();
  });
  c.method("ClockOn", [](const Item& self) {
    if (!isSet(self[B::oClock])) {
      Item clock = self[B::oClock] = readyItem(self, call("TIME"_f), controlPanelDate());
      clock[I::bMsg] = block([] { return call("TIME"_f); });
    }
    return self.send("CheckTimer"_m);
  });
  c.method("ClockOff", [](const Item& self) {
    dropOwnItem(self, B::oClock);
    return self.send("Refresh"_m);
  });
  c.method("DateOn", [](const Item& self) {
    if (!isSet(self[B::oDate])) {
      Item date = self[B::oDate] =
          readyItem(self, call("DTOC"_f, call("DATE"_f)), controlPanelDate());
      date[I::bMsg] = block([] { return call("DTOC"_f, call("DATE"_f)); });
    }
    return self.send("CheckTimer"_m);
  });
  c.method("DateOff", [](const Item& self) {
    dropOwnItem(self, B::oDate);
    return self.send("Refresh"_m);
  });
  CZ_METHOD_FN(TMsgBar_Default, "Default");
  CZ_METHOD_FN(TMsgBar_Destroy, "Destroy");
  c.method("Display", [](const Item& self) { return displayByPaint(self); });
  c.method("EraseBkGnd", [](const Item&, const Item&) { return 1; });
  c.method("GetItem", [](const Item& self) { return Item(std::int64_t(self[B::aItem].len())); });
  c.method("Height", [](const Item& self) { return self[B::nHeight]; });
  c.method("KeybOn", [](const Item& self) {
    if (!isSet(self[B::oKeyNum])) self[B::oKeyNum] = keyItem(self, "Num", kVkNumLock);
    if (!isSet(self[B::oKeyCaps])) self[B::oKeyCaps] = keyItem(self, "Caps", kVkCapsLock);
    if (!isSet(self[B::oKeyIns])) self[B::oKeyIns] = keyItem(self, "Ins", kVkInsert);
    return self.send("CheckTimer"_m);
  });
  c.method("KeybOff", [](const Item& self) {
    for (int member : {B::oKeyNum, B::oKeyCaps, B::oKeyIns}) dropOwnItem(self, member);
    return self.send("Refresh"_m);
  });
  CZ_METHOD_FN(TMsgBar_LDblClick, "LDblClick");
  CZ_METHOD_FN(TMsgBar_MouseMove, "MouseMove");
  CZ_METHOD_FN(TMsgBar_Paint, "Paint");
  CZ_METHOD_FN(TMsgBar_PaintBar, "PaintBar");
  CZ_METHOD_FN(TMsgBar_SetMsg, "SetMsg");
  c.virtual_("ShowMsgBar");
  c.method("LButtonDown", [](const Item& self, const Item& nRow, const Item& nCol, const Item&) {
    const Item& items = self[B::aItem];
    for (std::size_t i = 1; i <= items.len(); ++i) {
      Item item = items[i];
      if (!item.send("IsOver"_m, nRow, nCol).log()) continue;
      item.send("Click"_m, nRow, nCol);
      break;
    }
    return Item();
  });
  CZ_METHOD_FN(TMsgBar_ShowToolTip, "ShowToolTip");
  CZ_METHOD_FN(TMsgBar_TimerEval, "TimerEval");
}

Item bars::timerEvalEvery400ms(const Item& bar) {
  Item timer = TTimer::New({.nInterval = 400,
                            .bAction = block(with(bar), [](Item& b) { b.send("TimerEval"_m); }),
                            .oWnd = bar});
  timer.send("Activate"_m);
  return timer;
}

Item TMsgBar::New(const TMsgBarNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.oWnd, a.cMsg, a.lCentered, a.lClock, a.lDate, a.lKeyboard,
                             a.nClrText, a.nClrPane, a.oFont, a.lInset, a.l2007);
}

// New(oWnd, cMsg, lCentered, lClock, lDate, lKeyboard, nClrText, nClrPane,
//     oFont, lInset, l2007)
Item TMsgBar_New(Frame& f) {
  const Item& self = f.self();
  const Item& oWnd = f[1];
  Item cMsg = orDefault(f[2], "");
  self[W::nClrPane] = orDefault(f[8], call("GETSYSCOLOR"_f, COLOR_BTNFACE));
  self[W::nClrText] = orDefault(f[7], 0);
  self[W::oWnd] = oWnd;
  self[W::cMsg] = cMsg;
  self[B::cMsgDef] = cMsg;

  self[W::nStyle] = std::int64_t(WS_VISIBLE | WS_CHILD | WS_BORDER);
  Item client = call("GETCLIENTRECT"_f, oWnd[W::hWnd]);
  self[W::nLeft] = -1;
  self[B::nHeight] = call("GETTEXTHEIGHT"_f, oWnd[W::hWnd]) + 8;
  self[W::nTop] = client[3] - self[B::nHeight];
  self[W::nBottom] = client[3];
  self[W::nRight] = client[4] + 1;

  self[B::lCentered] = orDefault(f[3], false);
  self[B::lInset] = orDefault(f[10], true);
  self[W::oFont] = f[9];
  self[B::l2007] = orDefault(f[11], false);
  self[W::lValidating] = false;
  self[B::aItem] = Item::array();
  self[B::nItem] = 0;
  self[B::lInfoRes] = true;
  self[B::lCheckRes] = false;
  self[B::lPainting] = false;
  self[B::lPaint3L] = true;

  self.send("Register"_m);
  self.send("Create"_m);
  self.send("Default"_m);

  if (f[6].log()) self.send("KeybOn"_m);
  if (f[5].log()) self.send("DateOn"_m);
  if (f[4].log()) self.send("ClockOn"_m);
  return self;
}

// The font reference that TFont's New hands over is the one that SetFont
// takes, so the count is lowered by one for a cached font as for a new one.
Item TMsgBar_Default(Frame& f) {
  const Item& self = f.self();
  if (!self[W::oFont].isObject()) {
    Item font = TFont::New({.cFaceName = call("GETSYSFONT"_f), .nWidth = 0, .nHeight = -8});
    font[TFontData::nCount] = font[TFontData::nCount] - 1;
    self[W::oFont] = font;
  }
  self.send("SetFont"_m, self[W::oFont]);
  self.send("SetColor"_m, self[W::nClrText], self[W::nClrPane]);
  return Item();
}

Item TMsgBar_Destroy(Frame& f) {
  const Item& self = f.self();
  const Item& items = self[B::aItem];
  for (std::size_t i = 1; items.isArray() && i <= items.len(); ++i) bars::releaseItem(items[i]);
  if (isSet(self[B::oTimer])) self[B::oTimer].send("End"_m);
  return sendSuper(TMsgBarClass(), self, "Destroy"_m);
}

// The read-out is switched while a double click may switch it; the caption
// is saved only while none is saved, so switching twice between two ticks
// keeps the real one.
Item TMsgBar_LDblClick(Frame& f) {
  const Item& self = f.self();
  if (self[B::lInfoRes].log() || self[B::lCheckRes].log()) {
    if (!self[B::lCheckRes].log() && self[W::Cargo].isNil())
      self[W::Cargo] = call("GETWINDOWTEXT"_f, self[W::oWnd][W::hWnd]);
    self[B::lCheckRes] = !self[B::lCheckRes].log();
  }
  return sendSuper(TMsgBarClass(), self, "LDblClick"_m, f[1], f[2], f[3]);
}

// Over a field with an action: the hand cursor and the field's tooltip.
Item TMsgBar_MouseMove(Frame& f) {
  const Item& self = f.self();
  const Item& items = self[B::aItem];
  for (std::size_t i = 1; i <= items.len(); ++i) {
    Item item = items[i];
    if (!item.send("IsOver"_m, f[1], f[2]).log() || !isSet(item[I::bAction])) continue;
    call("CURSORHAND"_f);
    if (self[B::nItem].num() != double(i)) {
      self[B::nItem] = std::int64_t(i);
      self.send("DestroyToolTip"_m);
    }
    self.send("CheckToolTip"_m);
    return Item();
  }
  self.send("DestroyToolTip"_m);
  self[B::nItem] = 0;
  return sendSuper(TMsgBarClass(), self, "MouseMove"_m, f[1], f[2], f[3]);
}

Item TMsgBar_Paint(Frame& f) {
  const Item& self = f.self();
  Item disp = self.send("DispBegin"_m);
  const Item& items = self[B::aItem];
  auto paintItems = [&] {
    for (std::size_t i = 1; i <= items.len(); ++i) items[i].send("Paint"_m);
  };
  if (self[B::l2007].log()) {
    self.send("PaintBar"_m);
    Item text = empty(self[W::cMsg]) ? self[B::cMsgDef] : self[W::cMsg];
    Item col = 4;
    if (self[B::lCentered].log()) {
      Item right = items.len() ? items[1].send("nLeft"_m) : self.send("nWidth"_m);
      const Item& parentFont = self[W::oWnd][W::oFont];
      Item width = call("GETTEXTWIDTH"_f, self[W::hDC], text,
                        parentFont.isObject() ? parentFont.send("hFont"_m) : Item(0));
      col = call("INT"_f, right / 2) - call("INT"_f, width / 2);
    }
    self.send("Say"_m, call("INT"_f, self[B::nHeight] / 4) - 2, col, text, self[W::nClrText],
              Item(), Item(), true, true);
    self[B::lPainting] = true;
    paintItems();
    self[B::lPainting] = false;
    if (isSet(self[W::bPainted])) self[W::bPainted].eval(self[W::hDC]);
  } else {
    call("FILLRECT"_f, self[W::hDC], call("GETCLIENTRECT"_f, self[W::hWnd]),
         self[W::oBrush].send("hBrush"_m));
    paintText(self, true);
    paintItems();
    if (self[B::lPaint3L].log())
      call("MSGPAINT3L"_f, self[W::hWnd], self[W::nClrPane], self[W::hDC]);
  }
  self.send("DispEnd"_m, disp);
  return Item();
}

// PaintBar(nLeft = 0, nWidth = the bar's width): the 2007 background
// stretched over that strip, the full height of the bar.
Item TMsgBar_PaintBar(Frame& f) {
  const Item& self = f.self();
  if (self[B::lPainting].log()) return Item();
  Item hDC = self.send("GetDC"_m);
  Item& bitmap = background2007();
  if (!hasHandle(bitmap) && self[B::l2007].log()) bitmap = call("MSGBAR2007"_f, hDC);
  if (hasHandle(bitmap)) {
    Item memDC = call("CREATECOMPATIBLEDC"_f, hDC);
    Item old = call("SELECTOBJECT"_f, memDC, bitmap);
    call("STRETCHBLT"_f, hDC, orDefault(f[1], 0), 0, orDefault(f[2], self.send("nWidth"_m)),
         self[B::nHeight], memDC, 0, 0, call("NBMPWIDTH"_f, bitmap), call("NBMPHEIGHT"_f, bitmap),
         SRCCOPY);
    call("SELECTOBJECT"_f, memDC, old);
    call("DELETEDC"_f, memDC);
  }
  self.send("ReleaseDC"_m);
  return Item();
}

// SetMsg(cText): painted only when the text changes, compared exactly; an
// empty text shows the default one.
Item TMsgBar_SetMsg(Frame& f) {
  const Item& self = f.self();
  Item text = f[1].isNil() ? Item("") : f[1].isString() ? f[1] : call("CVALTOCHAR"_f, f[1]);
  if (!self[W::cMsg].isString()) self[W::cMsg] = "";
  if (self[B::l2007].log()) {
    self[W::cMsg] = text;
    return self.send("Refresh"_m);
  }
  if (text.str() == self[W::cMsg].str()) return Item();
  self[W::cMsg] = text;
  self.send("GetDC"_m);
  paintText(self, false);
  if (self[B::lPaint3L].log()) call("MSGPAINT3L"_f, self[W::hWnd], self[W::nClrPane], self[W::hDC]);
  self.send("ReleaseDC"_m);
  return Item();
}

// Above the bar, at the field under the mouse.
Item TMsgBar_ShowToolTip(Frame& f) {
  const Item& self = f.self();
  std::int64_t n = self[B::nItem].i64();
  const Item& items = self[B::aItem];
  if (n < 1 || std::size_t(n) > items.len()) return Item();
  Item item = items[std::size_t(n)];
  Item tip = item[I::cToolTip].isBlock() ? item[I::cToolTip].eval() : item[I::cToolTip];
  if (empty(tip)) return Item();
  self[W::cToolTip] = tip;
  Item lines = call("MLCOUNT"_f, call("CVALTOCHAR"_f, tip), 254);
  sendAncestor(TWindowClass(), self, "ShowToolTip"_m, Item(-2) - lines * 14, item.send("nLeft"_m));
  return Item();
}

// Every 400 ms: the timed fields, then the read-out or the caption put back.
Item TMsgBar_TimerEval(Frame& f) {
  const Item& self = f.self();
  const Item& items = self[B::aItem];
  for (std::size_t i = 1; i <= items.len(); ++i)
    if (items[i][I::lTimer].log()) items[i].send("Refresh"_m);
  Item hParent = self[W::oWnd][W::hWnd];
  if (self[B::lCheckRes].log()) {
    call("SETWINDOWTEXT"_f, hParent, readOut());
  } else if (self[W::Cargo].isString()) {
    call("SETWINDOWTEXT"_f, hParent, self[W::Cargo]);
    self[W::Cargo] = Item();
  }
  return Item();
}

}  // namespace cz
