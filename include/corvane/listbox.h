// TListBox, the list of texts over the system "LISTBOX": its DATA in
// declaration order and its class functions.  Item numbers are 1-based.
#pragma once

#include "corvane/control.h"

namespace cz {

CZ_DATA(TListBox, TControl, aItems, aBitmaps, lOwnerDraw, nBmpHeight, nBmpWidth, cFileSpec,
        bDrawItem);

// New's parameters by name; a member left out is NIL, as an argument left
// out.  Coordinates are text rows and columns (14 and 8 pixels) unless
// lPixel is .T.
struct TListBoxNew {
  Item nRow = {}, nCol = {}, bSetGet = {}, aItems = {}, nWidth = {}, nHeight = {}, bChange = {},
       oWnd = {}, bValid = {}, nClrFore = {}, nClrBack = {}, lPixel = {}, lDesign = {},
       bLDblClicked = {}, oFont = {}, cMsg = {}, lUpdate = {}, bWhen = {}, aBitmaps = {},
       bDrawItem = {}, lMulti = {}, lSort = {};
};

struct TListBoxReDefine {
  Item nId = {}, bSetGet = {}, aItems = {}, bChange = {}, oWnd = {}, nHelpId = {}, aBitmaps = {},
       bValid = {}, cFileSpec = {}, nClrFore = {}, nClrBack = {}, bLDblClicked = {}, cMsg = {},
       lUpdate = {}, bWhen = {}, bDrawItem = {};
};

struct TListBox {
  static Item New(const TListBoxNew& args = {});
  static Item ReDefine(const TListBoxReDefine& args = {});
};

}  // namespace cz
