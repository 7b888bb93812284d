// TMultiGet, the multi-line editor over the system "EDIT" bound to a text
// variable: its DATA in declaration order and its class functions.
#pragma once

#include "corvane/control.h"

namespace cz {

CZ_DATA(TMultiGet, TControl, lReadOnly, nPos, hHeap);

// New's parameters by name; a member left out is NIL, as an argument left
// out.  Coordinates are text rows and columns (13 and 8 pixels) unless
// lPixel is .T.
struct TMultiGetNew {
  Item nRow = {}, nCol = {}, bSetGet = {}, oWnd = {}, nWidth = {}, nHeight = {}, oFont = {},
       lHScroll = {}, nClrFore = {}, nClrBack = {}, oCursor = {}, lPixel = {}, cMsg = {},
       lUpdate = {}, bWhen = {}, lCenter = {}, lRight = {}, lReadOnly = {}, bValid = {},
       bChange = {}, lDesign = {}, lNoBorder = {}, lNoVScroll = {};
};

struct TMultiGetReDefine {
  Item nId = {}, bSetGet = {}, oWnd = {}, nHelpId = {}, nClrFore = {}, nClrBack = {}, oFont = {},
       oCursor = {}, cMsg = {}, lUpdate = {}, bWhen = {}, lReadOnly = {}, bValid = {}, bChange = {};
};

struct TMultiGet {
  static Item New(const TMultiGetNew& args = {});
  static Item ReDefine(const TMultiGetReDefine& args = {});
};

}  // namespace cz
