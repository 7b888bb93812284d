// TGet, the single-line edit control bound to one variable, and TClipGet,
// the Get that edits for it without painting: their DATA in declaration
// order and their class functions.
#pragma once

#include "corvane/control.h"
#include "corvane/get.h"

namespace cz {

CZ_DATA(TClipGet, Get);

CZ_DATA(TGet, TControl, oGet, oBtn, bAction, bMin, bMax, nPos, lReadOnly, lPassword, cError,
        cBmpName, hHeap, cPicture, bPostKey, lSpinner, nOldClrPane, nClrTextDis, nClrPaneDis,
        nBmpWidth, lAdjustBtn, lBtnTransparent, cCueText, nTxtStyle);

// New's parameters by name; a member left out is NIL, as an argument left
// out (so the default of New applies).  Coordinates are text rows and
// columns (13 and 8 pixels) unless lPixel is .T.
struct TGetNew {
  Item nRow = {}, nCol = {}, bSetGet = {}, oWnd = {}, nWidth = {}, nHeight = {}, cPicture = {},
       bValid = {}, nClrFore = {}, nClrBack = {}, oFont = {}, lDesign = {}, oCursor = {},
       lPixel = {}, cMsg = {}, lUpdate = {}, bWhen = {}, lCenter = {}, lRight = {}, bChange = {},
       lReadOnly = {}, lPassword = {}, lNoBorder = {}, nHelpId = {}, lSpinner = {}, bUp = {},
       bDown = {}, bMin = {}, bMax = {}, bAction = {}, cBmpName = {}, cVarName = {}, cCueText = {};
};

struct TGetReDefine {
  Item nId = {}, bSetGet = {}, oWnd = {}, nHelpId = {}, cPicture = {}, bValid = {}, nClrFore = {},
       nClrBack = {}, oFont = {}, oCursor = {}, cMsg = {}, lUpdate = {}, bWhen = {}, bChange = {},
       lReadOnly = {}, lSpinner = {}, bUp = {}, bDown = {}, bMin = {}, bMax = {}, bAction = {},
       cBmpName = {}, cVarName = {}, cCueText = {};
};

// TGet::New({.nRow = 1, .nCol = 2, .bSetGet = b, .oWnd = wnd, .cPicture = "@!"});
// TGet::ReDefine({.nId = 101, .bSetGet = b, .oWnd = dialog}) binds an EDIT item.
struct TGet {
  static Item New(const TGetNew& args = {}, const Class& cls = TGetClass());
  static Item ReDefine(const TGetReDefine& args = {}, const Class& cls = TGetClass());
};

}  // namespace cz
