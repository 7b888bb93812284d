// TRadio, one automatic radio button ("BUTTON"), and TRadMenu, the plain
// object that binds a group of them to one numeric variable, the option.
#pragma once

#include "corvane/control.h"

namespace cz {

CZ_DATA(TRadio, TControl, lChecked, oRadMenu, nPos);
CZ_DATA(TRadMenu, HBObject, aItems, bSetGet, bChange, cMsg, cVarName, lUpdate, OnChange, Message);

// Rows are 13 pixels (or nHeight) and columns 7 (plus 4) unless lPixel is .T.
struct TRadMenuNew {
  Item nRow = {}, nCol = {}, acItems = {}, bSetGet = {}, oWnd = {}, anHelpIds = {}, bChange = {},
       nClrText = {}, nClrPane = {}, cMsg = {}, lUpdate = {}, bWhen = {}, nWidth = {}, nHeight = {},
       bValid = {}, lDesign = {}, l3D = {}, lPixel = {};
};

struct TRadMenuRedefine {
  Item bSetGet = {}, oWnd = {}, anHelpIds = {}, anIds = {}, bChange = {}, nClrText = {},
       nClrPane = {}, cMsg = {}, lUpdate = {}, bWhen = {}, bValid = {};
};

struct TRadMenu {
  static Item New(const TRadMenuNew& args = {}, const Class& cls = TRadMenuClass());
  static Item Redefine(const TRadMenuRedefine& args = {}, const Class& cls = TRadMenuClass());
};

}  // namespace cz
