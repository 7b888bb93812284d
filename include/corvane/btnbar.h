// TBtnBmp, the owner-painted bitmap button, and TBar, the button bar that
// docks its buttons to a side of a window or floats them: their DATA in
// declaration order and their class functions.  The button's popup and
// gradient block live in the window's own oPopup and bClrGrad.
#pragma once

#include "corvane/control.h"

namespace cz {

CZ_DATA(TBtnBmp, TControl, bAction, cAction, lPressed, lAdjust, lGroup, lWorking, lBtnUp, lBtnDown,
        lBoxSelect, hBitmap1, hPalette1, hBitmap2, hPalette2, hBitmap3, hPalette3, hBitmap4,
        hPalette4, hRgn, cResName1, cResName2, cResName3, cResName4, cBmpFile1, cBmpFile2,
        cBmpFile3, cBmpFile4, lProcessing, lBorder, lRound, lEllipse, nLayout, lMOver, l2007,
        lBarBtn, aAlpha, bAlphaLevel, hAlphaLevel, lDisColor, nClrTextDis);

CZ_DATA(TBar, TControl, nGroups, nMode, nBtnWidth, nBtnHeight, l3D, l2007);

// New's parameters by name; a member left out is NIL, as an argument left
// out (so the default of New applies).  Positions are pixels.
struct TBtnBmpNew {
  Item nTop = {}, nLeft = {}, nWidth = {}, nHeight = {}, cResName1 = {}, cResName2 = {},
       cBmpFile1 = {}, cBmpFile2 = {}, bAction = {}, oWnd = {}, cMsg = {}, bWhen = {}, lAdjust = {},
       lUpdate = {}, cCaption = {}, oFont = {}, cResName3 = {}, cBmpFile3 = {}, lBorder = {},
       cLayout = {}, l2007 = {}, cResName4 = {}, cBmpFile4 = {}, lTransparent = {}, cToolTip = {},
       lRound = {};
};

struct TBtnBmpNewBar {
  Item cResName1 = {}, cResName2 = {}, cBmpFile1 = {}, cBmpFile2 = {}, cMsg = {}, bAction = {},
       lGroup = {}, oBar = {}, lAdjust = {}, bWhen = {}, cToolTip = {}, lPressed = {},
       bDropOver = {}, cAction = {}, nPos = {}, cCaption = {}, oFont = {}, cResName3 = {},
       cBmpFile3 = {}, lBorder = {}, oPopup = {}, cLayout = {}, cResName4 = {}, cBmpFile4 = {},
       lTransparent = {};
};

struct TBarNew {
  Item oWnd = {}, nBtnWidth = {}, nBtnHeight = {}, l3D = {}, cMode = {}, oCursor = {}, l2007 = {};
};

// TBtnBmp::New({.nTop = 8, .nLeft = 8, .cResName1 = "open", .oWnd = wnd,
// .bAction = block(...)}); TBtnBmp::NewBar({.cResName1 = "new", .oBar = bar})
// adds a button to a bar.
struct TBtnBmp {
  static Item New(const TBtnBmpNew& args = {}, const Class& cls = TBtnBmpClass());
  static Item NewBar(const TBtnBmpNewBar& args = {}, const Class& cls = TBtnBmpClass());
};

// TBar::New({.oWnd = wnd, .l3D = true}) docks a bar at the top of wnd.
struct TBar {
  static Item New(const TBarNew& args = {}, const Class& cls = TBarClass());
};

}  // namespace cz
