// TMsgItem: a field of the message bar, a text or a bitmap in a sunken box,
// packed from the bar's right end, with its own colours, font, tooltip and
// click action.
#include "corvane/messages.h"
#include "corvane/msgbar.h"

#include "msgbar_shared.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using B = TMsgBarData;
using I = TMsgItemData;

namespace {

// A shared object taken without New: its count is raised.
void holdFont(const Item& font) {
  if (font.isObject()) font.send("_nCount"_m, orDefault(font.send("nCount"_m), 0) + 1);
}

// The bitmap of a file when it exists, else the resource of that name; NIL
// when neither gives one.
Item bitmapOf(const Item& name) {
  Item hBitmap = call("FILE"_f, name).log() ? call("READBITMAP"_f, 0, name)
                                            : call("LOADBITMAP"_f, call("GETRESOURCES"_f), name);
  return hasHandle(hBitmap) ? hBitmap : Item();
}

void deleteBitmap(const Item& item, int member) {
  if (hasHandle(item[member])) call("DELETEOBJECT"_f, item[member]);
  item[member] = Item();
}

Item fontHandle(const Item& font) { return font.isObject() ? font.send("hFont"_m) : Item(0); }

// The colour of the text: nClrDisabled while the field is not active.
Item textColour(const Item& self) {
  return self[I::lActive].log() || !isSet(self[I::nClrDisabled]) ? self[I::nClrText]
                                                                 : self[I::nClrDisabled];
}

// 2007 look: the bar's background under the field, saved on its first paint
// and copied back on every one.
void restoreBackground(const Item& self, const Item& hDC, const Item& left, const Item& height) {
  Item memDC = call("CREATECOMPATIBLEDC"_f, hDC);
  Item width = self[I::nWidth] + 4;
  bool first = !hasHandle(self[I::hBack]);
  if (first) self[I::hBack] = call("CREATECOMPATIBLEBITMAP"_f, hDC, width, height);
  Item old = call("SELECTOBJECT"_f, memDC, self[I::hBack]);
  if (first) call("BITBLT"_f, memDC, 0, 0, width, height, hDC, left - 4, 0, SRCCOPY);
  call("BITBLT"_f, hDC, left - 4, 0, width, height, memDC, 0, 0, SRCCOPY);
  call("SELECTOBJECT"_f, memDC, old);
  call("DELETEDC"_f, memDC);
}

}  // namespace

namespace cz {

void msgbar::releaseItem(const Item& item) {
  if (!isKindOf(item, TMsgItemClass())) return;
  deleteBitmap(item, I::hBitmap1);
  deleteBitmap(item, I::hBitmap2);
  deleteBitmap(item, I::hBack);
  if (item[I::oFont].isObject()) item[I::oFont].send("End"_m);
  item[I::oFont] = Item();
}

CZ_CLASS(TMsgItem, HBObject) {
  CZ_METHOD_FN(TMsgItem_New, "New");
  CZ_METHOD_FN(TMsgItem_Refresh, "Refresh");
  c.method("SetFont", [](const Item& self, const Item& oFont) {
    if (self[I::oFont].isObject()) self[I::oFont].send("End"_m);
    holdFont(oFont);
    self[I::oFont] = oFont;
    return Item();
  });
  CZ_METHOD_FN(TMsgItem_Paint, "Paint");
  c.method("SetText", [](const Item& self, const Item& xValue) {
    self[I::cMsg] = call("CVALTOCHAR"_f, xValue);
    return self.send("Paint"_m);
  });
  c.method("Click", [](const Item& self, const Item& nRow, const Item& nCol) {
    return evalIfSet(self[I::bAction], nRow, nCol);
  });
  c.method("IsOver", [](const Item& self, const Item& nRow, const Item& nCol) {
    Item left = self.send("nLeft"_m);
    double col = nCol.num();
    return col >= left.num() - 1 && col <= (left + self[I::nWidth] - 7).num() && nRow.num() > 5;
  });
  CZ_METHOD_FN(TMsgItem_nLeft, "nLeft");
}

Item TMsgItem::New(const TMsgItemNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.oMsgBar, a.cMsg, a.nWidth, a.oFont, a.nClrText, a.nClrPane,
                             a.lAdd, a.bAction, a.cBitmap1, a.cBitmap2, a.cToolTip);
}

// New(oMsgBar, cMsg, nWidth, oFont, nClrText, nClrPane, lAdd, bAction,
//     cBitmap1, cBitmap2, cToolTip): the field holds a counted reference to
// its font, the bar's unless one is given.
Item TMsgItem_New(Frame& f) {
  const Item& self = f.self();
  const Item& bar = f[1];
  Item nWidth = f[3];
  Item cToolTip = orDefault(f[11], "");
  self[I::oMsgBar] = bar;
  self[I::cMsg] = orDefault(f[2], "");
  self[I::bAction] = f[8];
  self[I::cToolTip] = cToolTip;
  self[I::oFont] = isSet(f[4]) ? f[4] : bar[W::oFont];
  holdFont(self[I::oFont]);
  self[I::lActive] = true;
  self[I::lWasActive] = true;
  self[I::lTimer] = false;

  Item nClrText = orDefault(f[5], bar[W::nClrText]);
  if (nClrText.isString()) {
    self[I::nClrText] = call("NGETFORERGB"_f, nClrText);
    self[I::nClrPane] = call("NGETBACKRGB"_f, nClrText);
  } else {
    self[I::nClrText] = nClrText;
    self[I::nClrPane] = orDefault(f[6], bar[W::nClrPane]);
  }

  auto bitmap = [&](const Item& name, int member, int palette) {
    if (!name.isString() || name.str().empty()) return;
    self[member] = bitmapOf(name);
    self[palette] = 0;
    if (hasHandle(self[member]) && nWidth.isNil()) nWidth = call("NBMPWIDTH"_f, self[member]) + 7;
  };
  bitmap(f[9], I::hBitmap1, I::hPalette1);
  bitmap(f[10], I::hBitmap2, I::hPalette2);
  self[I::nWidth] = orDefault(nWidth, 40);

  if (!empty(cToolTip)) bar[W::cToolTip] = "";
  if (f[7].log()) bar.send("AddItem"_m, self);
  return self;
}

// Repainted when the text that bMsg answers differs from the one shown
// (compared exactly) or the active state differs from the one last painted.
Item TMsgItem_Refresh(Frame& f) {
  const Item& self = f.self();
  Item text = isSet(self[I::bMsg]) ? call("CVALTOCHAR"_f, self[I::bMsg].eval()) : self[I::cMsg];
  bool changed = !self[I::cMsg].isString() || text.str() != self[I::cMsg].str();
  if (changed || self[I::lActive].log() != self[I::lWasActive].log()) {
    self[I::cMsg] = text;
    self.send("Paint"_m);
  }
  return Item();
}

Item TMsgItem_Paint(Frame& f) {
  const Item& self = f.self();
  const Item& bar = self[I::oMsgBar];
  Item left = self.send("nLeft"_m);
  Item height = bar[B::nHeight];
  Item width = self[I::nWidth];
  bool look2007 = bar[B::l2007].log();
  Item hDC = bar.send("GetDC"_m);
  if (look2007) {
    bar.send("PaintBar"_m, left, width);
    restoreBackground(self, hDC, left, height);
  }
  Item bitmapWidth = 0;
  if (hasHandle(self[I::hBitmap1])) {
    Item shown = self[I::lActive].log() || !hasHandle(self[I::hBitmap2]) ? self[I::hBitmap1]
                                                                         : self[I::hBitmap2];
    call("DRAWMASKED"_f, hDC, shown, 2, left + 1);
    bitmapWidth = call("NBMPWIDTH"_f, shown);
  }
  // Whatever paints the field (a refresh or the bar's own paint), the state
  // it shows is the one a refresh compares with.
  self[I::lWasActive] = self[I::lActive];
  Item colour = textColour(self);
  if (look2007) {
    Item text = call("ALLTRIM"_f, self[I::cMsg]);
    Item textWidth = call("GETTEXTWIDTH"_f, hDC, text, fontHandle(self[I::oFont]));
    bar.send("Say"_m, call("INT"_f, height / 4) - 2,
             left - 1 + call("INT"_f, width / 2) - call("INT"_f, textWidth / 2), text, colour,
             self[I::nClrPane], self[I::oFont], true, true);
    call("WNDBOXIN"_f, hDC, 2, left - 4, height - 2, left - 3);
  } else {
    call("DRAWMSGITEM"_f, hDC, self[I::cMsg],
         Item::array({5, left + bitmapWidth, height - 6, left + width - 4}), colour,
         self[I::nClrPane], fontHandle(self[I::oFont]));
    call("WNDBOXIN"_f, hDC, 0, left - 4, height - 1, left - 3);
    if (bar[B::lInset].log()) call("WNDBOXIN"_f, hDC, 3, left + 1, height - 5, left + width - 4);
  }
  bar.send("ReleaseDC"_m);
  return Item();
}

// The fields are packed from the bar's right end, past the grip zone: each
// later field's width and a 4-pixel gap are taken off, then this one's.
Item TMsgItem_nLeft(Frame& f) {
  const Item& self = f.self();
  const Item& bar = self[I::oMsgBar];
  int grip = 13;
  if (!call("ISAPPTHEMED"_f).log() && call("ISZOOMED"_f, bar[W::oWnd][W::hWnd]).log()) grip = 3;
  Item left = bar[W::nRight] - grip;
  const Item& items = bar[B::aItem];
  for (std::size_t i = items.len(); i >= 1 && !items[i].sameAs(self); --i)
    left = left - (items[i][I::nWidth] + 4);
  return left - (self[I::nWidth] - 2);
}

}  // namespace cz
