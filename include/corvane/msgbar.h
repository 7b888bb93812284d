// TMsgBar, the message bar at the bottom of a window, and TMsgItem, one of
// the fields packed from its right end: their DATA in declaration order and
// their class functions.
#pragma once

#include "corvane/window.h"

namespace cz {

CZ_DATA(TMsgBar, TWindow, cMsgDef, lCentered, lInset, oTimer, aItem, nItem, oKeyNum, oKeyCaps,
        oKeyIns, oClock, oDate, nSizeItem, nHeight, lCheckRes, lInfoRes, l2007, lPainting,
        lPaint3L);
CZ_DATA(TMsgItem, HBObject, oMsgBar, cMsg, nWidth, nClrText, nClrPane, nClrDisabled, bMsg, bAction,
        oFont, lActive, lTimer, lWasActive, hBitmap1, hPalette1, hBitmap2, hPalette2, cToolTip,
        hBack);

// New's parameters by name; a member left out is NIL, as an argument left
// out (so the default of New applies).
struct TMsgBarNew {
  Item oWnd = {}, cMsg = {}, lCentered = {}, lClock = {}, lDate = {}, lKeyboard = {}, nClrText = {},
       nClrPane = {}, oFont = {}, lInset = {}, l2007 = {};
};

struct TMsgItemNew {
  Item oMsgBar = {}, cMsg = {}, nWidth = {}, oFont = {}, nClrText = {}, nClrPane = {}, lAdd = {},
       bAction = {}, cBitmap1 = {}, cBitmap2 = {}, cToolTip = {};
};

// TMsgBar::New({.oWnd = wnd, .cMsg = "Ready", .lClock = true}) docks a bar
// at the bottom of wnd; TMsgItem::New({.oMsgBar = bar, .cMsg = "Line 12",
// .lAdd = true}) adds a field to it.
struct TMsgBar {
  static Item New(const TMsgBarNew& args = {}, const Class& cls = TMsgBarClass());
};

struct TMsgItem {
  static Item New(const TMsgItemNew& args = {}, const Class& cls = TMsgItemClass());
};

}  // namespace cz
