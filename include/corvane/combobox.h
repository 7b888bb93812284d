// TComboBox, the combo box over the system "COMBOBOX" bound to a variable
// that holds the selected item's number or text: its DATA in declaration
// order and its class functions.  Item numbers are 1-based.
#pragma once

#include "corvane/control.h"

namespace cz {

CZ_DATA(TComboBox, TControl, aItems, aBitmaps, lOwnerDraw, nBmpHeight, nBmpWidth, nAt, bDrawItem,
        bCloseUp, cError, oGet, cSearchKey, lIncSearch);

// New's parameters by name; a member left out is NIL, as an argument left
// out.  Coordinates are text rows and columns (14 and 8 pixels) unless
// lPixel is .T.  nStyle: 2 a drop-down with an edit field, 3 a drop-down
// list, 1 a simple combo box.
struct TComboBoxNew {
  Item nRow = {}, nCol = {}, bSetGet = {}, aItems = {}, nWidth = {}, nHeight = {}, oWnd = {},
       nHelpId = {}, bChange = {}, bValid = {}, nClrFore = {}, nClrBack = {}, lPixel = {},
       oFont = {}, cMsg = {}, lUpdate = {}, bWhen = {}, lDesign = {}, aBitmaps = {}, bDrawItem = {},
       nStyle = {}, cPicture = {}, bEditChange = {};
};

struct TComboBoxReDefine {
  Item nId = {}, bSetGet = {}, aItems = {}, oWnd = {}, nHelpId = {}, bValid = {}, bChange = {},
       nClrFore = {}, nClrBack = {}, cMsg = {}, lUpdate = {}, bWhen = {}, aBitmaps = {},
       bDrawItem = {}, nStyle = {}, cPicture = {}, bEditChange = {};
};

struct TComboBox {
  static Item New(const TComboBoxNew& args = {});
  static Item ReDefine(const TComboBoxReDefine& args = {});
};

}  // namespace cz
