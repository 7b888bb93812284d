// TScrollBar: a scroll-bar control ("SCROLLBAR") or a window's own vertical
// or horizontal bar (WinNew), with its range, page step and blocks.
#pragma once

#include "corvane/control.h"

namespace cz {

CZ_DATA(TScrollBar, TControl, lVertical, lReDraw, lIsChild, nMin, nMax, nPgStep, bGoUp, bGoDown,
        bGoTop, bGoBottom, bPageUp, bPageDown, bPos, bTrack);

// Rows and columns are text units (14 and 8 pixels) unless lPixel is .T.
struct TScrollBarNew {
  Item nRow = {}, nCol = {}, nMin = {}, nMax = {}, nPgStep = {}, lVertical = {}, oWnd = {},
       nWidth = {}, nHeight = {}, bUp = {}, bDown = {}, bPgUp = {}, bPgDown = {}, bPos = {},
       lPixel = {}, nClrFore = {}, nClrBack = {}, cMsg = {}, lUpdate = {}, bWhen = {}, bValid = {},
       lDesign = {};
};

struct TScrollBarWinNew {
  Item nMin = {}, nMax = {}, nPgStep = {}, lVertical = {}, oWnd = {}, bUp = {}, bDown = {},
       bPgUp = {}, bPgDown = {}, bPos = {}, nClrFore = {}, nClrBack = {}, lUpdate = {}, bWhen = {},
       bValid = {};
};

struct TScrollBarReDefine {
  Item nId = {}, nMin = {}, nMax = {}, nPgStep = {}, oWnd = {}, bUp = {}, bDown = {}, bPgUp = {},
       bPgDown = {}, bPos = {}, nClrFore = {}, nClrBack = {}, cMsg = {}, lUpdate = {}, bWhen = {},
       bValid = {};
};

struct TScrollBar {
  static Item New(const TScrollBarNew& args = {}, const Class& cls = TScrollBarClass());
  static Item WinNew(const TScrollBarWinNew& args = {}, const Class& cls = TScrollBarClass());
  static Item ReDefine(const TScrollBarReDefine& args = {}, const Class& cls = TScrollBarClass());
};

}  // namespace cz
